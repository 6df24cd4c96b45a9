#pragma once

#include <showcase/SampleMedia.h>
#include <showcase/Slide.h>

/// The looks that the showcase gives to new elements and to those of its sample slide.
namespace qz::showcase {

namespace colors {
inline constexpr QColor night(0x15, 0x17, 0x33);
inline constexpr QColor cream(0xff, 0xf5, 0xe1);
inline constexpr QColor mist(0xb9, 0xbc, 0xe0);
inline constexpr QColor gold(0xff, 0xc8, 0x6b);
inline constexpr QColor coral(0xff, 0x86, 0x6a);
inline constexpr QColor rose(0xe8, 0x56, 0x8c);
inline constexpr QColor violet(0x8d, 0x62, 0xe0);
inline constexpr QColor blue(0x4a, 0x8c, 0xf0);
inline constexpr QColor teal(0x3c, 0xc9, 0xc0);
} // namespace colors

void fillWithColor(QZGraphicElement &element, const QColor &color);
void fillWithGradient(QZGraphicElement &element, const QColor &top, const QColor &bottom);
void fillWithMedia(QZGraphicElement &element, SampleMedia sample);
TextAttributes textStyle(double size, QFont::Weight weight, const QColor &color, Qt::Alignment alignment);

/// These have no owner yet. Stroke, shadow and feather that are off look well once they are switched on.
SlideElementPtr makeShape(QZShapeType type, const QRectF &bounds);
/// An open line that holds its first point already, as the pen tool needs.
SlideElementPtr makePath(QPointF firstPoint);
SlideElementPtr makeText(const QRectF &bounds, const QString &text, const TextAttributes &style);

} // namespace qz::showcase
