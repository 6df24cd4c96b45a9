// A closed pen path of many curved points drawn with an inside feather, against the same path without one: a wavy ring,
// and a zig-zag of spikes that each span most of its height.

#include <benchmarks/Comparison.h>
#include <figura/effects/QZGraphicFeather.h>
#include <figura/element/QZGraphicElement.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/path/QZGraphicPath.h>
#include <platform/drawing/DrawingContext.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>

namespace qz {
namespace {

constexpr QSize screenSize(1920, 1080);

/// A wavy ring of `count` curved points in unit coordinates, with handles along the ring, as the pen leaves them.
std::shared_ptr<QZGraphicElement> wavyRing(int count, QZGraphicFeatherType feather)
{
    const auto element = QZGraphicElement::create(QZShapeType::custom, {100, 40, 1000, 1000});
    const auto at = [count](int i) {
        const double angle = 2 * M_PI * i / count;
        const double radius = 0.4 + 0.05 * std::sin(37 * angle);
        return QPointF(0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle));
    };
    QList<QZBezierPointPtr> points;
    for (int i = 0; i < count; ++i) {
        const QPointF tangent = (at(i + 1) - at(i - 1)) * 0.2;
        points.append(std::make_shared<QZBezierPoint>(at(i), at(i) - tangent, at(i) + tangent));
    }
    element->path()->setAll(points);
    element->path()->setIsClosed(true);
    element->feather()->setType(feather);
    element->setFeatherRadius(1);
    return element;
}

/// A closed zig-zag of `count` curved points in unit coordinates, the tips at random heights near the top and the
/// bottom, each with handles along the line between its neighbours, as the pen leaves them.
std::shared_ptr<QZGraphicElement> zigZag(int count, QZGraphicFeatherType feather)
{
    const auto element = QZGraphicElement::create(QZShapeType::custom, {100, 40, 1000, 1000});
    std::mt19937 random(11);
    std::uniform_real_distribution<double> tip(0, 0.1);
    std::vector<QPointF> tips;
    for (int i = 0; i < count; ++i)
        tips.emplace_back(double(i) / (count - 1), i % 2 == 0 ? tip(random) : 1 - tip(random));
    QList<QZBezierPointPtr> points;
    for (int i = 0; i < count; ++i) {
        const QPointF tangent = (tips[(i + 1) % count] - tips[(i + count - 1) % count]) * 0.2;
        points.append(std::make_shared<QZBezierPoint>(tips[i], tips[i] - tangent, tips[i] + tangent));
    }
    element->path()->setAll(points);
    element->path()->setIsClosed(true);
    element->feather()->setType(feather);
    element->setFeatherRadius(1);
    return element;
}

template<auto shape, int count, QZGraphicFeatherType feather>
void draw(benchmark::State &state)
{
    const auto element = shape(count, feather);
    QImage screen(screenSize, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    int step = 0;
    for (auto _ : state) {
        // A frame of another size each time, as a resize gives, so that no outline is kept from the step before.
        element->setBounds({100, 40, 1000 + ++step * 1e-3, 1000});
        QPainter painter(&screen);
        DrawingContext context(painter);
        element->draw(context, true, {});
    }
}

const Comparison cases[] = {
    {"feather-inside-1000", draw<wavyRing, 1000, QZGraphicFeatherType::inside>,
     draw<wavyRing, 1000, QZGraphicFeatherType::none>},
    {"feather-inside-4000", draw<wavyRing, 4000, QZGraphicFeatherType::inside>,
     draw<wavyRing, 4000, QZGraphicFeatherType::none>},
    {"feather-zigzag-1000", draw<zigZag, 1000, QZGraphicFeatherType::inside>,
     draw<zigZag, 1000, QZGraphicFeatherType::none>},
    {"feather-zigzag-4000", draw<zigZag, 4000, QZGraphicFeatherType::inside>,
     draw<zigZag, 4000, QZGraphicFeatherType::none>},
    {"feather-zigzag-8000", draw<zigZag, 8000, QZGraphicFeatherType::inside>,
     draw<zigZag, 8000, QZGraphicFeatherType::none>},
};

} // namespace
} // namespace qz
