#pragma once

#include <QPointer>
#include <QWidget>

namespace qz {

/// Filled by one widget that it does not own. The widget may be deleted, or taken by another parent, at any time.
class LentWidgetSlot : public QWidget
{
public:
    explicit LentWidgetSlot(QWidget *parent = nullptr);
    ~LentWidgetSlot() override;

    QWidget *widget() const;
    /// Hands the present widget back without a parent. Does nothing for the one that is here already.
    void setWidget(QWidget *widget);

private:
    QPointer<QWidget> m_widget;
};

} // namespace qz
