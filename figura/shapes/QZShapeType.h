#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>

#include <QMetaType>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace qz {

class QZShape;

/// The catalogue of outlines. Stored documents depend on this order.
enum class QZShapeType {
    rectangle,
    ellipse,
    isoscelesTriangle,
    rightTriangle,
    rhombus,
    star,
    polygon,
    custom, ///< A free outline, without a generator.
    rightArrow,
    doubleArrow,
    roundedRectangle,
};

inline constexpr std::array allShapeTypes{
    QZShapeType::rectangle,  QZShapeType::ellipse,     QZShapeType::isoscelesTriangle, QZShapeType::rightTriangle,
    QZShapeType::rhombus,    QZShapeType::star,        QZShapeType::polygon,           QZShapeType::custom,
    QZShapeType::rightArrow, QZShapeType::doubleArrow, QZShapeType::roundedRectangle};

/// A new generator with its default parameters; null for `custom`.
FIGURA_EXPORT std::shared_ptr<QZShape> makeShape(QZShapeType type);

/// The enumerator's name, and back; the case of the letters counts.
FIGURA_EXPORT QString rawValue(QZShapeType type);
FIGURA_EXPORT std::optional<QZShapeType> shapeTypeFromRawValue(const QString &name);

FIGURA_EXPORT wire::Graphics_Path_Shape_TypeEnum protoData(QZShapeType type);
/// Throws ProtobufSerializableError, naming "shapeType", for a value that is no kind.
FIGURA_EXPORT QZShapeType shapeTypeFromProtoData(wire::Graphics_Path_Shape_TypeEnum value);

} // namespace qz

Q_DECLARE_METATYPE(qz::QZShapeType)
