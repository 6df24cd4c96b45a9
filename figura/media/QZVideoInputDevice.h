#pragma once

#include <figura/media/QZDisplayMode.h>

#include <optional>

namespace qz {

enum class QZVideoInputDeviceType { generic, directShow, blackmagic, aja, av, syphon, ndi };

FIGURA_EXPORT std::optional<QZVideoInputDeviceType> videoInputDeviceTypeFromRawValue(int rawValue);
/// The localised name of the kind.
FIGURA_EXPORT QString stringValue(QZVideoInputDeviceType type);
FIGURA_EXPORT wire::Media_VideoDevice_TypeEnum protoData(QZVideoInputDeviceType type);
FIGURA_EXPORT QZVideoInputDeviceType fromProtoData(wire::Media_VideoDevice_TypeEnum value);

/// Whoever holds a device and lends it an undo manager. The device refers to it weakly.
class FIGURA_EXPORT QZVideoInputDeviceUndoSource : public virtual Trackable
{
public:
    /// Asked whenever the mode is set. Null for no undo.
    virtual UndoManager *undoManager() const = 0;
};

/// The description of a capture device that the host found, with the mode chosen on it.
class FIGURA_EXPORT QZVideoInputDevice : public QObject, public virtual Trackable
{
    Q_OBJECT
    Q_PROPERTY(qz::QZVideoInputDeviceType type READ type CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString uniqueID READ uniqueID CONSTANT)
    Q_PROPERTY(QString modelID READ modelID CONSTANT)
    Q_PROPERTY(quint64 formatIndex READ formatIndex WRITE setFormatIndex NOTIFY formatIndexChanged)
    Q_PROPERTY(qz::QZDisplayModes formats READ formats WRITE setFormats NOTIFY formatsChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZDisplayMode> currentFormat READ currentFormat)

public:
    QZVideoInputDevice(QZVideoInputDeviceType type, const QString &name, const QString &uniqueID,
                       const QString &modelID, const QZDisplayModes &formats, quint64 formatIndex);

    /// The formats are not stored: a device that was read has none until the host supplies them again.
    static std::shared_ptr<QZVideoInputDevice> fromProtoData(const wire::Media_VideoDevice &message);
    wire::Media_VideoDevice protoData() const;

    /// The copy has modes of its own and no undo source.
    std::shared_ptr<QZVideoInputDevice> copy() const;
    /// Compares kind, name and identifiers, not the modes or the choice among them.
    bool operator==(const QZVideoInputDevice &other) const;

    QZVideoInputDeviceType type() const { return m_type; }
    QString name() const { return m_name; }
    QString uniqueID() const { return m_uniqueID; }
    QString modelID() const { return m_modelID; }

    /// Not checked against formats().
    quint64 formatIndex() const { return m_formatIndex; }
    void setFormatIndex(quint64 index);

    /// No undo.
    QZDisplayModes formats() const { return m_formats; }
    void setFormats(const QZDisplayModes &formats);

    /// Null when formatIndex() names no format.
    QZDisplayModePtr currentFormat() const;

    QZVideoInputDeviceUndoSource *undoSource() const { return m_undoSource.get(); }
    void setUndoSource(QZVideoInputDeviceUndoSource *source) { m_undoSource = source; }
    UndoManager *undoManager() const;

    QString debugDescription() const;
    QString description() const { return debugDescription(); }

Q_SIGNALS:
    void formatIndexChanged();
    void formatsChanged();

private:
    QZVideoInputDeviceType m_type;
    QString m_name;
    QString m_uniqueID;
    QString m_modelID;
    quint64 m_formatIndex;
    QZDisplayModes m_formats;
    Weak<QZVideoInputDeviceUndoSource> m_undoSource;
};

} // namespace qz
