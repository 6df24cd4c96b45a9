#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/EaselElement.h>

#include <QRectF>

namespace qz {

class EaselViewController;
struct LocalizedText;

/// Gives an element its new frame. The editor of its text, if open, goes along.
void placeElement(EaselViewController &canvas, const EaselElementPtr &element, const QRectF &frame);

/// Registers one step that gives the elements these frames back, with what each carried along with it then (its
/// carriedPlace()), and that can be redone. For a scale editor it restores the target's source rectangle, so that it
/// still works once the editor has closed.
void registerFrameUndo(EaselViewController &canvas, const EaselElementList &elements, const QList<QRectF> &frames,
                       const QList<EaselElement::CarriedPlace> &carried, const LocalizedText &name);

} // namespace qz
