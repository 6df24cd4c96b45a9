/*
 * Builds the slide that the showcase displays, from three groups of elements: headings, a row of
 * shapes, and pictures. Each group returns its elements named and ordered front to back, and the
 * groups are joined in that same order. Positions are fixed in slide units, except in the row,
 * whose spacing follows from the slide's width and the number of shapes.
 */
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/path/QZGraphicPath.h>
#include <showcase/ElementStyles.h>
#include <showcase/SampleSlide.h>

namespace qz::showcase {
namespace {

using namespace colors;

constexpr double margin = 120;

// Returns the same element that it was given, so that naming fits inside the returned list.
SlideElementPtr named(const QString &name, const SlideElementPtr &element)
{
    element->setName(name);
    return element;
}

SlideElements headings()
{
    TextAttributes spaced = textStyle(28, QFont::Bold, gold, Qt::AlignLeft);
    spaced.kerning = 6;
    const auto kicker = makeText({margin, 150, 780, 40}, "Summer festival", spaced);
    kicker->text()->setIsAllCaps(true);

    const auto title =
        makeText({margin, 205, 780, 260}, "An Evening\nby the Lake", textStyle(108, QFont::Bold, cream, Qt::AlignLeft));
    title->text()->shadow()->setEnabled(true);
    title->text()->shadow()->setOffset(6);

    const auto flourish = makePath({});
    flourish->setBounds({margin + 4, 495, 420, 40});
    // Puts both handles level with the point, so the curve runs flat there and the bends join
    // smoothly: the point at 0.25 has handles at 0.15 and 0.35.
    const auto curve = [](double x, double y) {
        return std::make_shared<QZBezierPoint>(QPointF(x, y), QPointF(x - 0.1, y), QPointF(x + 0.1, y));
    };
    flourish->path()->setAll({curve(0, 1), curve(0.25, 0), curve(0.5, 1), curve(0.75, 0), curve(1, 1)});
    flourish->stroke()->setColor(coral);

    const auto hint =
        makeText({margin, 580, 700, 120},
                 "Drag anything. Double-click text to type, a picture to crop it, or the wave to bend it.",
                 textStyle(32, QFont::Normal, mist, Qt::AlignLeft));
    return {named("Kicker", kicker), named("Title", title), named("Wave", flourish), named("Hint", hint)};
}

SlideElements pictures()
{
    const auto badge = makeShape(QZShapeType::roundedRectangle, {1630, 110, 210, 90});
    fillWithGradient(*badge, gold, coral);
    badge->shadow()->setEnabled(true);
    badge->setRotation(350);
    badge->text()->setTextStorageContents(AttributedText("LIVE", textStyle(48, QFont::Bold, night, Qt::AlignHCenter)));

    const auto video = makeShape(QZShapeType::ellipse, {910, 460, 290, 290});
    fillWithMedia(*video, SampleMedia::video);
    video->stroke()->setEnabled(true);
    video->shadow()->setEnabled(true);

    // Comes after the video in the list, so the video lies over its lower left corner, where x
    // runs from 1020 to 1200.
    const auto picture = makeShape(QZShapeType::roundedRectangle, {1020, 130, 780, 540});
    fillWithMedia(*picture, SampleMedia::picture);
    picture->shadow()->setEnabled(true);

    const auto glow = makeShape(QZShapeType::ellipse, {890, 2, 1028, 820});
    fillWithGradient(*glow, violet, rose);
    glow->feather()->setType(QZGraphicFeatherType::inside);
    glow->feather()->setRadius(1);
    glow->setOpacity(0.9);
    return {named("Badge", badge), named("Video", video), named("Picture", picture), named("Glow", glow)};
}

/// Every shape of the catalogue, evenly spaced, in colours that run along the row.
SlideElements shapeRow()
{
    constexpr double side = 114;
    constexpr QColor hues[] = {gold, coral, rose, violet, blue, teal};
    QList<QZShapeType> types(allShapeTypes.begin(), allShapeTypes.end());
    // Taken out before the step is worked out, so that it leaves no gap in the row.
    types.removeOne(QZShapeType::custom);
    // Shares out the distance between the first and last left edges, 1920 - 240 - 114 = 1566, so
    // the last shape ends at 1800, one margin from the right. It needs at least two types.
    const double step = (Slide::size.width() - 2 * margin - side) / double(types.size() - 1);

    SlideElements row;
    for (int i = 0; i < types.size(); ++i) {
        const auto shape = makeShape(types[i], {margin + i * step, 850, side, side});
        // Each hue serves two neighbours: shape 2 is plain coral, and shape 3 runs from coral to
        // rose. The six hues last for eleven shapes, since a twelfth would read past the end of
        // the array.
        if (i % 2 == 0)
            fillWithColor(*shape, hues[i / 2]);
        else
            fillWithGradient(*shape, hues[i / 2], hues[i / 2 + 1]);
        row.append(named(rawValue(types[i]), shape));
    }
    return row;
}

} // namespace

Slide::Contents sampleSlide()
{
    return {.elements = headings() + shapeRow() + pictures()};
}

} // namespace qz::showcase
