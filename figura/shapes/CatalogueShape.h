#pragma once

#include <figura/shapes/QZShape.h>

#include <initializer_list>

namespace qz {

/// Gives a generator of the catalogue its type(), copy() and assign().
template<typename Shape, QZShapeType shapeType, typename Interface = QZShape>
class CatalogueShape : public Interface
{
public:
    QZShapeType type() const override { return shapeType; }
    std::shared_ptr<QZShape> copy() const override
    {
        return std::make_shared<Shape>(static_cast<const Shape &>(*this));
    }
    bool assign(const QZShape &other) override
    {
        const auto *same = dynamic_cast<const Shape *>(&other);
        if (same)
            static_cast<Shape &>(*this) = *same;
        return same;
    }
};

QZBezierPointList cornerPoints(std::initializer_list<QPointF> anchors);

/// `count` corners at equal angles about the centre, clockwise from the middle of the top edge. Every second one lies
/// at `innerRadius` times the distance of the first.
QZBezierPointList radialPoints(int count, double innerRadius = 1.0);

/// Such as "Square: 100px", for a frame whose sides are equal once rounded.
std::optional<QString> equalSidesText(QStringView figure, const QRectF &frame, const QString &unitLabel);

/// Such as "Radius: 35%".
QString percentText(QStringView name, double percent);

/// The popover's parameter for a number of sides or tips.
EaselElementParameter countParameter(const QString &key, const QString &displayName, int count);
/// Takes the value of `parameter` if it has that key; true if `count` has changed.
bool applyCount(const EaselElementParameter &parameter, const QString &key, int &count);

} // namespace qz
