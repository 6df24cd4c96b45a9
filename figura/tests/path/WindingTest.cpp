#include <figura/path/OutlineGeometry.h>
#include <platform/drawing/PathGeometry.h>

#include <gtest/gtest.h>

#include <array>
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

/// Corners and their neighbours' curve handles, turned into a closed path of curved points as the pen leaves them.
QPainterPath penPath(const std::vector<QPointF> &corners, Qt::FillRule rule)
{
    const auto count = corners.size();
    const auto at = [&](std::size_t i) { return corners[i % count]; };
    const auto tangent = [&](std::size_t i) { return (at(i + 1) - at(i + count - 1)) * 0.2; };
    QPainterPath path(corners.front());
    path.setFillRule(rule);
    for (std::size_t i = 1; i <= count; ++i)
        path.cubicTo(at(i - 1) + tangent(i - 1), at(i) - tangent(i), at(i));
    path.closeSubpath();
    return path;
}

QPainterPath polygon(const std::vector<QPointF> &corners, Qt::FillRule rule)
{
    return polygon(QList<QPointF>(corners.begin(), corners.end()), true, rule);
}

/// Spikes that each span most of the height, their tips at random heights or, with `level` tips, at two heights only.
std::vector<QPointF> zigZag(std::mt19937 &random, int count, bool level)
{
    std::uniform_real_distribution<double> tip(0, 15);
    std::vector<QPointF> corners;
    for (int i = 0; i < count; ++i) {
        const double offset = level ? 0 : tip(random);
        corners.emplace_back(100.0 * i / count, i % 2 == 0 ? offset : 100 - offset);
    }
    return corners;
}

/// Turns of growing radius around a middle, and a line back out from the centre: points are wound many times.
std::vector<QPointF> spiral(std::mt19937 &random, int count)
{
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    std::vector<QPointF> corners;
    for (int i = 0; i < count; ++i) {
        const double angle = 0.4 * i, radius = 2 + 45.0 * i / count;
        corners.emplace_back(50 + radius * std::cos(angle) + jitter(random), 50 + radius * std::sin(angle));
    }
    return corners;
}

/// Every `step`-th of `count` points on a circle, joined: a star whose edges all cross each other.
std::vector<QPointF> star(std::mt19937 &random, int count, int step)
{
    std::uniform_real_distribution<double> radius(30, 50);
    std::vector<QPointF> corners;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * (i * step % count) / count;
        const double r = radius(random);
        corners.emplace_back(50 + r * std::sin(angle), 50 - r * std::cos(angle));
    }
    return corners;
}

/// Points anywhere, in steps of a quarter, so that many share heights with each other and with the probes.
std::vector<QPointF> scatter(std::mt19937 &random, int count, double low, double high)
{
    std::uniform_int_distribution<int> quarter(int(low * 4), int(high * 4));
    std::vector<QPointF> corners;
    for (int i = 0; i < count; ++i)
        corners.emplace_back(quarter(random) / 4.0, quarter(random) / 4.0);
    return corners;
}

/// Probes all over the path's box and a little beyond: at random, at the height of every point of the path (where
/// bands begin and end), on every point, and on the lines between neighbouring points and just beside them.
std::vector<QPointF> probesOn(const QPainterPath &path, std::mt19937 &random)
{
    const QRectF box = path.controlPointRect().adjusted(-1, -1, 1, 1);
    std::uniform_real_distribution<double> x(box.left(), box.right()), y(box.top(), box.bottom());
    std::uniform_real_distribution<double> nearby(-1e-3, 1e-3);
    std::vector<QPointF> probes;
    for (int i = 0; i < 1000; ++i)
        probes.emplace_back(x(random), y(random));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF point = path.elementAt(i);
        probes.push_back(point);
        probes.emplace_back(x(random), point.y());
        probes.emplace_back(point.x() + nearby(random), point.y() + nearby(random));
        if (i > 0) {
            const QPointF previous = path.elementAt(i - 1);
            probes.push_back((previous + point) / 2);
            probes.push_back(previous + (point - previous) / 4);
        }
    }
    return probes;
}

struct RandomShape
{
    const char *name;
    std::function<QPainterPath(std::mt19937 &, Qt::FillRule)> make;
};

const RandomShape randomShapes[] = {
    {"zig-zag of lines", [](auto &random, auto rule) { return polygon(zigZag(random, 300, false), rule); }},
    {"zig-zag of lines, tips level", [](auto &random, auto rule) { return polygon(zigZag(random, 300, true), rule); }},
    {"zig-zag of curves", [](auto &random, auto rule) { return penPath(zigZag(random, 300, false), rule); }},
    {"zig-zag of curves, tips level", [](auto &random, auto rule) { return penPath(zigZag(random, 300, true), rule); }},
    {"spiral of lines", [](auto &random, auto rule) { return polygon(spiral(random, 400), rule); }},
    {"spiral of curves", [](auto &random, auto rule) { return penPath(spiral(random, 400), rule); }},
    {"star of lines", [](auto &random, auto rule) { return polygon(star(random, 101, 40), rule); }},
    {"star of curves", [](auto &random, auto rule) { return penPath(star(random, 101, 40), rule); }},
    {"tangle of lines", [](auto &random, auto rule) { return polygon(scatter(random, 200, 0, 100), rule); }},
    {"tangle of curves", [](auto &random, auto rule) { return penPath(scatter(random, 120, 0, 100), rule); }},
    {"tangle across the axes", [](auto &random, auto rule) { return penPath(scatter(random, 120, -3, 3), rule); }},
    {"tangle small and far out",
     [](auto &random, auto rule) {
         std::vector<QPointF> corners = scatter(random, 120, 0, 100);
         for (QPointF &corner : corners)
             corner = corner * 1e-3 + QPointF(1e5, -3e4);
         return penPath(corners, rule);
     }},
    {"tangle of curves of enormous size",
     [](auto &random, auto rule) {
         std::vector<QPointF> corners = scatter(random, 30, 0, 100);
         for (QPointF &corner : corners)
             corner *= 1e110;
         return penPath(corners, rule);
     }},
    {"subpaths, some open, and level lines",
     [](auto &random, auto rule) {
         QPainterPath path = polygon(scatter(random, 60, 0, 100), rule);
         path.moveTo(10, 10);
         path.lineTo(90, 10);
         path.lineTo(90, 10 + 1e-13);
         path.cubicTo(20, 90, 120, 40, 10, 90);
         path.addPath(penPath(zigZag(random, 40, false), rule).translated(0, 20));
         path.moveTo(50, 50);
         path.cubicTo(0, 0, 100, 0, 50, 50);
         return path;
     }},
};

TEST(Winding, DecidesEveryPointOfLongTangledPathsAsQtsOwnContainmentTestDoes)
{
    for (const RandomShape &shape : randomShapes) {
        for (const Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
            for (unsigned seed = 1; seed <= 2; ++seed) {
                std::mt19937 random(seed);
                const QPainterPath path = shape.make(random, rule);
                ASSERT_EQ(path.fillRule(), rule);
                const std::vector<QPointF> probes = probesOn(path, random);
                const std::vector<bool> inside = containsEach(path, probes);
                int insideCount = 0, mismatches = 0;
                for (std::size_t i = 0; i < probes.size(); ++i) {
                    if (inside[i] != path.contains(probes[i]) && ++mismatches <= 5) {
                        ADD_FAILURE() << shape.name << ", seed " << seed
                                      << (rule == Qt::WindingFill ? ", non-zero" : ", odd-even") << ", at ("
                                      << probes[i].x() << ", " << probes[i].y() << ")";
                    }
                    insideCount += inside[i];
                }
                EXPECT_EQ(mismatches, 0) << shape.name;
                EXPECT_GT(insideCount, 0) << shape.name << " holds something";
            }
        }
    }
}

/// The heights where splitting a curve in halves again and again, as the count does, ends its pieces, a few levels
/// down.
std::vector<double> splitHeights(const std::array<QPointF, 4> &curve, int levels)
{
    if (levels == 0)
        return {};
    const auto middle = [](QPointF a, QPointF b) { return (a + b) * .5; };
    const QPointF m01 = middle(curve[0], curve[1]), m12 = middle(curve[1], curve[2]), m23 = middle(curve[2], curve[3]);
    const QPointF m012 = middle(m01, m12), m123 = middle(m12, m23), half = middle(m012, m123);
    std::vector<double> heights{half.y()};
    for (const auto &piece : {std::array{curve[0], m01, m012, half}, std::array{half, m123, m23, curve[3]}}) {
        const std::vector<double> more = splitHeights(piece, levels - 1);
        heights.insert(heights.end(), more.begin(), more.end());
    }
    return heights;
}

TEST(Winding, CountsCurvesAsQtDoesWhereTheirSplittingMeetsALevelLine)
{
    // Rounding may end the band of one half a little past the other's start, or short of it: long curves between
    // heights of very different size, or either side of nought, catch that.
    for (const auto &[low, high] : {std::pair{-3.0, 3.0}, std::pair{0.3, 700.0}, std::pair{-900.0, -0.7}}) {
        for (const Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
            std::mt19937 random(3);
            std::uniform_real_distribution<double> x(0, 100), y(low, high);
            QPainterPath path(QPointF(x(random), y(random)));
            path.setFillRule(rule);
            std::vector<QPointF> probes;
            for (int i = 0; i < 40; ++i) {
                const std::array<QPointF, 4> curve{path.currentPosition(), QPointF(x(random), y(random)),
                                                   QPointF(x(random), y(random)), QPointF(x(random), y(random))};
                path.cubicTo(curve[1], curve[2], curve[3]);
                for (const double height : splitHeights(curve, 6)) {
                    for (const double near :
                         {std::nextafter(height, -INFINITY), height, std::nextafter(height, INFINITY)})
                        probes.emplace_back(x(random), near);
                }
            }
            const std::vector<bool> inside = containsEach(path, probes);
            int mismatches = 0;
            for (std::size_t i = 0; i < probes.size(); ++i) {
                if (inside[i] != path.contains(probes[i]) && ++mismatches <= 5)
                    ADD_FAILURE() << "heights " << low << " to " << high << " at (" << probes[i].x() << ", "
                                  << probes[i].y() << ")";
            }
            EXPECT_EQ(mismatches, 0);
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
