#pragma once

#include <QRectF>

class QPainter;

namespace qz {

class QZTransition;

/// The moment that stands for a transition in a still picture: past the middle, where a colour would hide both slides.
constexpr double restingSketchProgress = 0.72;

/// Paints a moment, from 0 to 1, of a slide "A" giving way to a slide "B". The real picture is the host's renderer's:
/// this one wipes from the transition's direction if it has one, and otherwise fades, through its colour if it has one.
void paintTransitionSketch(QPainter &painter, const QRectF &rect, const QZTransition *transition, double progress);

} // namespace qz
