#pragma once

#include <platform/Export.h>
#include <platform/Weak.h>

#include <QWidget>

#include <memory>
#include <optional>

namespace qz {

/// A widget that shows a represented object and builds its contents lazily: on its first show, or when something
/// that needs them calls ensureLoaded(). Constructors therefore neither bind to a model nor talk to a delegate.
class PLATFORM_EXPORT Controller : public QWidget, public virtual Trackable
{
    Q_OBJECT

public:
    explicit Controller(QWidget *parent = nullptr);
    ~Controller() override;

    /// What a container labels this controller with.
    std::optional<QString> title() const { return m_title; }
    void setTitle(std::optional<QString> title) { m_title = std::move(title); }

    /// Held strongly; null for none.
    virtual std::shared_ptr<QObject> representedObject() const;
    virtual void setRepresentedObject(std::shared_ptr<QObject> object);

    /// The represented object if it is a T, otherwise null.
    template<typename T>
    std::shared_ptr<T> represented() const
    {
        return std::dynamic_pointer_cast<T>(representedObject());
    }

    /// Runs loadView() and then viewDidLoad(), once.
    void ensureLoaded();
    /// True from the end of loadView() on.
    bool isViewLoaded() const { return m_stage == Stage::loaded; }

    void setVisible(bool visible) override;

protected:
    // Overrides of these four call the base class first.
    /// Builds the child widgets.
    virtual void loadView() {}
    /// Binds the child widgets.
    virtual void viewDidLoad() {}
    /// The controller comes on screen or leaves it, itself or with an ancestor. Minimising does not count.
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Stage { unloaded, loading, loaded };

    std::optional<QString> m_title;
    std::shared_ptr<QObject> m_representedObject;
    Stage m_stage = Stage::unloaded;
    bool m_hasAppeared = false;
};

} // namespace qz
