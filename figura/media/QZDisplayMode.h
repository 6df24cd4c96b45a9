#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>
#include <platform/Weak.h>

#include <QList>
#include <QObject>
#include <QSizeF>

#include <memory>

namespace qz {

class QZDisplayMode;
class UndoManager;

using QZDisplayModePtr = std::shared_ptr<QZDisplayMode>;
using QZDisplayModes = QList<QZDisplayModePtr>;

/// Implemented by a host that lets the user edit modes. A mode refers to it weakly.
class FIGURA_EXPORT QZDisplayModeParent : public virtual Trackable
{
public:
    /// Asked whenever the name, width or height is set. Null for no undo.
    virtual UndoManager *undoManager() const = 0;
    /// Told after every assignment to one of the mode's five values.
    virtual void displayModeDidChange(QZDisplayMode &mode) = 0;
};

/// One video format. Name, width and height are observable and undoable; rate and scan type are neither.
class FIGURA_EXPORT QZDisplayMode : public QObject, public virtual Trackable
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(quint32 width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(quint32 height READ height WRITE setHeight NOTIFY heightChanged)

public:
    static constexpr quint32 defaultWidth = 1280;
    static constexpr quint32 defaultHeight = 720;
    static constexpr double defaultRefreshRate = 60;
    static constexpr bool defaultInterlaced = false;

    /// The same five unnamed modes at every call, from 640 × 480 to 3840 × 2160.
    static const QZDisplayModes &commonSizeModes();

    QZDisplayMode();
    QZDisplayMode(const QString &name, quint32 width, quint32 height, double refreshRate, bool interlaced);
    /// Named like "1080i 59.94". The frame rate `rateN / rateD` is doubled when interlaced, and 0 when `rateD` is.
    QZDisplayMode(quint32 width, quint32 height, quint32 rateN, quint32 rateD, bool interlaced);
    /// Each side is truncated and brought into the 32-bit range.
    explicit QZDisplayMode(const QSizeF &size);

    static QZDisplayModePtr fromProtoData(const wire::DisplayMode &message);
    virtual wire::DisplayMode protoData() const;

    /// The copy has no owner.
    QZDisplayModePtr copy() const;
    /// Whether `other` is a mode with the same five values.
    bool isEqual(const QObject *other) const;

    QZDisplayModeParent *owner() const { return m_owner.get(); }
    virtual void setOwner(QZDisplayModeParent *owner) { m_owner = owner; }
    UndoManager *undoManager() const;

    QString name() const { return m_name; }
    void setName(const QString &name);

    quint32 width() const { return m_width; }
    void setWidth(quint32 pixels);

    quint32 height() const { return m_height; }
    void setHeight(quint32 pixels);

    virtual double refreshRate() const { return m_refreshRate; }
    virtual void setRefreshRate(double hertz);

    virtual bool interlaced() const { return m_interlaced; }
    virtual void setInterlaced(bool interlaced);

Q_SIGNALS:
    void nameChanged();
    void widthChanged();
    void heightChanged();

private:
    void tellOwner();

    Weak<QZDisplayModeParent> m_owner;
    QString m_name;
    quint32 m_width;
    quint32 m_height;
    double m_refreshRate;
    bool m_interlaced;
};

} // namespace qz
