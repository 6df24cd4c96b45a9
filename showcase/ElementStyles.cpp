/*
 * Builds new elements in the showcase's look and sets their fills. makeShape gives the common
 * base, and makePath starts from it and changes what an open line needs otherwise. makeText goes
 * its own way, with a text element and the style that its caller passes, usually from textStyle.
 */
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/fill/QZGraphicFillDataGradient.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <figura/path/QZGraphicPath.h>
#include <showcase/ElementStyles.h>

namespace qz::showcase {

void fillWithColor(QZGraphicElement &element, const QColor &color)
{
    element.fill()->setType(QZGraphicFillType::color);
    element.fill()->colorData()->setColor(color);
}

void fillWithGradient(QZGraphicElement &element, const QColor &top, const QColor &bottom)
{
    element.fill()->setType(QZGraphicFillType::gradient);
    QZGraphicFillDataGradient &gradient = *element.fill()->gradientData();
    gradient.setFirstColor(top);
    gradient.setSecondColor(bottom);
    gradient.setAngle(300);
}

void fillWithMedia(QZGraphicElement &element, SampleMedia sample)
{
    // The media is set up completely before the element gets it.
    const auto media = makeSampleMediaFill(sample);
    media->imageProperties()->setScaleBehavior(QZScaleBehavior::scaleToFill);
    element.fill()->setType(QZGraphicFillType::media);
    element.fill()->mediaData()->setMediaFill(media);
}

TextAttributes textStyle(double size, QFont::Weight weight, const QColor &color, Qt::Alignment alignment)
{
    QFont font = systemFontOfSize(size);
    font.setWeight(weight);
    return {.font = font, .foregroundColor = color, .paragraphStyle = ParagraphStyle{.alignment = alignment}};
}

// Sets the values of stroke, shadow and feather without enabling them here, so a caller who wants
// one to show has to switch it on, as makePath does with the stroke.
SlideElementPtr makeShape(QZShapeType type, const QRectF &bounds)
{
    const SlideElementPtr shape = QZSlideElement::create(type, bounds);
    fillWithColor(*shape, colors::blue);
    shape->stroke()->setWidth(6);
    shape->stroke()->setColor(colors::cream);
    shape->shadow()->setOffset(16);
    shape->shadow()->setRadius(32);
    shape->shadow()->setOpacity(0.7);
    shape->feather()->setRadius(0.4);
    shape->text()->setPlaceholderTextAttributes(textStyle(44, QFont::Bold, colors::cream, Qt::AlignHCenter));
    shape->text()->setScaleBehavior(QZTextScaleBehavior::shrinkToFit);
    return shape;
}

SlideElementPtr makePath(QPointF firstPoint)
{
    // The frame begins at the first point and is not empty, so unit coordinates have a size to
    // refer to. For a first point of (200, 100), the unit point (0, 0) set below lies at (200,
    // 100).
    const SlideElementPtr path = makeShape(QZShapeType::custom, {firstPoint, QSizeF(1, 1)});
    // Points are in unit coordinates of the frame.
    path->path()->setAll({std::make_shared<QZBezierPoint>(QPointF(0, 0))});
    // Replaces the blue fill from makeShape, so that only the line is seen, with the stroke width
    // and color set there.
    path->fill()->setType(QZGraphicFillType::none);
    path->stroke()->setEnabled(true);
    return path;
}

SlideElementPtr makeText(const QRectF &bounds, const QString &text, const TextAttributes &style)
{
    const SlideElementPtr element = QZSlideElement::createTextElement(bounds);
    QZSlideElementText &box = *element->text();
    box.setVerticalAlignment(QZVerticalTextAlignment::top);
    // The placeholder gets the same style as the text, so the two look alike.
    box.setPlaceholderTextAttributes(style);
    box.setTextStorageContents(AttributedText(text, style));
    element->setBounds(bounds);
    box.usedRect(std::nullopt, true);
    return element;
}

} // namespace qz::showcase
