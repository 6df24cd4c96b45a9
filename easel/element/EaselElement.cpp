/*
 * Supplies the behaviour that an element gets without overriding anything: a closed, rotatable
 * shape with all selection handles, no editable points and no parameters. The defaults build on
 * one another through virtual calls, so one override can change several answers. Both the drawing
 * and the alignment bounds come from drawingBoundsNoShadow(), which falls back to the frame.
 */
#include <easel/element/EaselElement.h>
#include <platform/Rect.h>

namespace qz {

EaselElement::~EaselElement() = default;

bool EaselElement::isEditable() const
{
    return false;
}

bool EaselElement::isAspectRatioLocked() const
{
    return false;
}

bool EaselElement::isAspectRatioLockEditable() const
{
    return false;
}

bool EaselElement::isClosed() const
{
    return true;
}

double EaselElement::selectionBorderAlpha() const
{
    return 0.0;
}

QZSelectionHandleTypes EaselElement::enabledSelectionHandles() const
{
    return QZSelectionHandleType::all;
}

// The argument is ignored here, so both values give the plain frame. An override also changes
// drawingBounds() and alignmentBounds(), unless those are overridden too.
QRectF EaselElement::drawingBoundsNoShadow(bool) const
{
    return bounds();
}

QRectF EaselElement::alignmentBounds() const
{
    return drawingBoundsNoShadow(true);
}

// An empty function throws when called, so a caller has to test it first.
EaselElement::CarriedPlace EaselElement::carriedPlace() const
{
    return {};
}

QString EaselElement::popoverTextForOperation(EaselElementOperationType, const QString &, double, QPointF) const
{
    return {};
}

std::optional<size_t> EaselElement::drawingRevision() const
{
    return std::nullopt;
}

QRectF EaselElement::drawingBounds(bool rotated) const
{
    return drawingBoundsNoShadow(rotated);
}

// Compares with the unrotated frame, so for a turned element the point must already have the
// rotation undone.
bool EaselElement::contentsUnderPoint(QPointF point) const
{
    return containsPoint(bounds(), point);
}

bool EaselElement::pathUnderPoint(QPointF, double) const
{
    return false;
}

// Ends in the derived class's four-argument draw(). A class that declares just that one hides this
// overload from calls made through its own type.
void EaselElement::draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints)
{
    draw(context, withRotation, hints, 1.0);
}

QList<EaselControlPoint> EaselElement::controlPoints()
{
    return {};
}

QList<EaselControlPoint> EaselElement::relatedPoints(const EaselControlPoint &)
{
    return {};
}

std::optional<EaselControlPoint> EaselElement::addPathPoint(const EaselControlPoint &)
{
    return std::nullopt;
}

void EaselElement::closePath() {}

void EaselElement::removePathPoint(const QUuid &) {}

void EaselElement::reversePathPoints() {}

void EaselElement::togglePathPoint(const QUuid &) {}

void EaselElement::startControlPointDrag(const QList<EaselControlPoint> &) {}

void EaselElement::continueControlPointDrag(QPointF, QPointF, Qt::KeyboardModifiers) {}

void EaselElement::endControlPointDrag() {}

QList<EaselElementParameter> EaselElement::popoverParameters() const
{
    return {};
}

void EaselElement::popoverParameterChanged(const EaselElementParameter &) {}

bool EaselElement::allowsRotation() const
{
    return true;
}

} // namespace qz
