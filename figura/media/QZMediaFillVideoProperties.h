/*
 * Declares an observable holder for three values of a video fill, usable with or without an owner.
 * The setters are the route for edits and signals, and fromProtoData() and protoData() are the
 * route to storage. The free functions convert the field type alone.
 */
#pragma once

#include <figura/media/QZMediaFillProperties.h>
#include <outside/wireform/Forward.h>

#include <QObject>

#include <memory>
#include <optional>

namespace qz {

/// Kept for the host, which gives the four their meaning.
enum class QZMediaFillFieldType { type0, type1, type2, type3 };

FIGURA_EXPORT std::optional<QZMediaFillFieldType> fieldTypeFromRawValue(int rawValue);
FIGURA_EXPORT wire::Media_VideoProperties_FieldType protoData(QZMediaFillFieldType type);
FIGURA_EXPORT QZMediaFillFieldType fromProtoData(wire::Media_VideoProperties_FieldType value);

/// What a video fill knows of its picture stream.
class FIGURA_EXPORT QZMediaFillVideoProperties : public QObject, public QZMediaFillProperties
{
    Q_OBJECT
    Q_PROPERTY(double frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged)
    Q_PROPERTY(qz::QZMediaFillFieldType fieldType READ fieldType WRITE setFieldType NOTIFY fieldTypeChanged)
    Q_PROPERTY(
        double thumbnailPosition READ thumbnailPosition WRITE setThumbnailPosition NOTIFY thumbnailPositionChanged)

public:
    // The result has no owner, so its undoManager() is null until setOwner() is called.
    static std::shared_ptr<QZMediaFillVideoProperties> fromProtoData(const wire::Media_VideoProperties &message);
    wire::Media_VideoProperties protoData() const;

    /// The copy has no owner.
    std::shared_ptr<QZMediaFillVideoProperties> copy() const;
    /// Registers no undo.
    void copyProperties(const QZMediaFillVideoProperties &other);

    /// No undo.
    double frameRate() const { return m_frameRate; }
    void setFrameRate(double framesPerSecond);

    QZMediaFillFieldType fieldType() const { return m_fieldType; }
    // Undoable through the owner's undo manager. Emits the signal even when the type stays the
    // same.
    void setFieldType(QZMediaFillFieldType type);

    double thumbnailPosition() const { return m_thumbnailPosition; }
    // Undoable, and reported to the owner as well as by signal. Infinity and NaN leave the old
    // position in place, without a signal.
    void setThumbnailPosition(double seconds);

Q_SIGNALS:
    void frameRateChanged();
    void fieldTypeChanged();
    void thumbnailPositionChanged();

private:
    // These initial values serve an object made without a message; fromProtoData() replaces them.
    double m_frameRate = 30;
    QZMediaFillFieldType m_fieldType = QZMediaFillFieldType::type0;
    double m_thumbnailPosition = 3;
};

} // namespace qz
