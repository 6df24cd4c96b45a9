#include <figura/path/OutlineGeometry.h>
#include <platform/drawing/PathGeometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace qz::test {
namespace {

QPainterPath polygon(const QList<QPointF> &corners, bool closed = true, Qt::FillRule rule = Qt::WindingFill)
{
    QPainterPath path(corners.front());
    path.setFillRule(rule);
    for (qsizetype i = 1; i < corners.size(); ++i)
        path.lineTo(corners[i]);
    if (closed)
        path.closeSubpath();
    return path;
}

/// Five points joined every second one: its middle is wound twice.
QPainterPath pentagram(Qt::FillRule rule)
{
    QList<QPointF> corners;
    for (int i = 0; i < 5; ++i) {
        const double angle = 4 * M_PI * i / 5;
        corners.append(QPointF(50 + 40 * std::sin(angle), 50 - 40 * std::cos(angle)));
    }
    return polygon(corners, true, rule);
}

/// A closed pen path of curved points around a wavy ring, as the pen draws it.
QPainterPath wavyRing(int points)
{
    const auto at = [points](int i) {
        const double angle = 2 * M_PI * i / points;
        const double radius = 40 + 8 * std::sin(7 * angle);
        return QPointF(50 + radius * std::cos(angle), 50 + radius * std::sin(angle));
    };
    QPainterPath path = windingPath();
    path.moveTo(at(0));
    for (int i = 1; i <= points; ++i) {
        const QPointF from = at(i - 1), to = at(i), tangent = (at(i + 1) - at(i - 1)) * 0.2;
        path.cubicTo(from + (to - at(i - 2)) * 0.2, to - tangent, to);
    }
    path.closeSubpath();
    return path;
}

/// A curve that loops over itself, and a second subpath inside it that is left open.
QPainterPath loopAndOpenSubpath()
{
    QPainterPath path = windingPath();
    path.moveTo(10, 50);
    path.cubicTo(120, -20, 120, 120, 50, 90);
    path.cubicTo(-20, 60, 60, 0, 90, 50);
    path.moveTo(40, 40);
    path.lineTo(60, 40);
    path.cubicTo(70, 60, 30, 60, 45, 55);
    return path;
}

struct Shape
{
    const char *name;
    std::function<QPainterPath()> make;
};

const Shape shapes[] = {
    {"square",
     [] {
         return polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
     }},
    {"square turning the other way",
     [] {
         return polygon({{0, 100}, {100, 100}, {100, 0}, {0, 0}});
     }},
    {"open triangle",
     [] {
         return polygon({{0, 0}, {100, 0}, {0, 100}}, false);
     }},
    {"bow tie",
     [] {
         return polygon({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
     }},
    {"pentagram, non-zero", [] { return pentagram(Qt::WindingFill); }},
    {"pentagram, odd-even", [] { return pentagram(Qt::OddEvenFill); }},
    {"square wound twice",
     [] {
         return polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 100}});
     }},
    {"line",
     [] {
         return polygon({{0, 0}, {100, 100}}, false);
     }},
    {"wavy ring of 60 curved points", [] { return wavyRing(60); }},
    {"looping curve and an open subpath", loopAndOpenSubpath},
};

/// Points all over the shape's box and beyond it, on a grid that meets its corners and edges exactly, at random, and at
/// every point that makes up the path.
std::vector<QPointF> probesFor(const QPainterPath &path)
{
    std::vector<QPointF> probes;
    for (int x = -5; x <= 105; x += 5) {
        for (int y = -5; y <= 105; y += 5)
            probes.emplace_back(x, y);
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-5, 105);
    for (int i = 0; i < 2000; ++i)
        probes.emplace_back(coordinate(random), coordinate(random));
    for (int i = 0; i < path.elementCount(); ++i)
        probes.emplace_back(path.elementAt(i));
    probes.emplace_back(std::nan(""), 50);
    probes.emplace_back(50, std::nan(""));
    return probes;
}

TEST(Winding, DecidesEveryPointAsQtsOwnContainmentTestDoes)
{
    for (const Shape &shape : shapes) {
        const QPainterPath path = shape.make();
        const std::vector<QPointF> probes = probesFor(path);
        const std::vector<bool> inside = containsEach(path, probes);
        ASSERT_EQ(inside.size(), probes.size());
        int insideCount = 0;
        for (std::size_t i = 0; i < probes.size(); ++i) {
            EXPECT_EQ(inside[i], path.contains(probes[i]))
                << shape.name << " at (" << probes[i].x() << ", " << probes[i].y() << ")";
            insideCount += inside[i];
        }
        if (path.elementCount() > 2) {
            EXPECT_GT(insideCount, 0) << shape.name << " holds something";
        }
    }
}

TEST(Winding, HoldsNothingOfAnEmptyPathOrForNoPoints)
{
    const std::vector<QPointF> probes{{0, 0}, {1, 1}};
    EXPECT_EQ(containsEach(QPainterPath(), probes), std::vector<bool>(2, false));
    EXPECT_TRUE(containsEach(pentagram(Qt::WindingFill), {}).empty());
}

} // namespace
} // namespace qz::test
