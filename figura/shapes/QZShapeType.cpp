/*
 * Maps each shape type to its name and to a function that makes a default generator. One table
 * serves both directions: the type is the index for making a shape or getting its name, and the
 * way back from a name searches by comparing.
 */
#include <figura/shapes/ArrowShapes.h>
#include <figura/shapes/FixedShapes.h>
#include <figura/shapes/QZShapePolygon.h>
#include <figura/shapes/QZShapeRoundedRectangle.h>
#include <figura/shapes/QZShapeStar.h>
#include <figura/shapes/QZShapeType.h>

namespace qz {

namespace {

// Gives every class a function of the same signature, so that the table can hold plain pointers.
template<typename Shape>
std::shared_ptr<QZShape> make()
{
    return std::make_shared<Shape>();
}

// An entry's position must equal its type's value; one out of place would give a type another's
// name and generator.
struct Entry
{
    const char *name;
    std::shared_ptr<QZShape> (*make)();
};

/// In the order of QZShapeType.
constexpr std::array<Entry, allShapeTypes.size()> catalogue{{
    {"rectangle", make<QZShapeRectangle>},
    {"ellipse", make<QZShapeEllipse>},
    {"isoscelesTriangle", make<QZShapeIsoscelesTriangle>},
    {"rightTriangle", make<QZShapeRightTriangle>},
    {"rhombus", make<QZShapeRhombus>},
    {"star", make<QZShapeStar>},
    {"polygon", make<QZShapePolygon>},
    {"custom", nullptr},
    {"rightArrow", make<QZShapeRightArrow>},
    {"doubleArrow", make<QZShapeDoubleArrow>},
    {"roundedRectangle", make<QZShapeRoundedRectangle>},
}};

} // namespace

std::shared_ptr<QZShape> makeShape(QZShapeType type)
{
    // The custom type has no maker, so callers get null for it.
    const Entry &entry = catalogue[std::size_t(type)];
    return entry.make ? entry.make() : nullptr;
}

QString rawValue(QZShapeType type)
{
    return QString::fromLatin1(catalogue[std::size_t(type)].name);
}

std::optional<QZShapeType> shapeTypeFromRawValue(const QString &name)
{
    for (const QZShapeType type : allShapeTypes) {
        // The match is exact, including case; an unknown name gives none.
        if (rawValue(type) == name)
            return type;
    }
    return std::nullopt;
}

} // namespace qz
