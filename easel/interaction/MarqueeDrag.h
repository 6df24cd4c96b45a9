#pragma once

#include <easel/element/EaselControlPoint.h>
#include <easel/interaction/Drag.h>

#include <QList>

namespace qz {

/// Selects the elements, and the points of an edited path, that a rectangle meets. With Shift it toggles them against
/// what was selected at the press.
class MarqueeDrag final : public Drag
{
public:
    MarqueeDrag(EaselViewController &canvas, const PointerState &press);

    bool editsDocument() const override { return false; }
    bool autoscrolls() const override { return true; }
    std::optional<QRectF> extent() const override { return m_rect; }
    void update(const PointerState &pointer) override;
    void modifiersChanged(const PointerState &pointer) override;
    void finish() override;

private:
    EaselElement *editedPath() const;
    void setRect(const QRectF &rect);
    void markRect();

    QPointF m_startPoint;
    QRectF m_rect;
    bool m_hasOpened = false;
    QList<int> m_initialSelection;
    QList<EaselControlPoint> m_initialPoints;
    QList<int> m_caughtElements;
    QList<EaselControlPoint> m_caughtPoints;
};

} // namespace qz
