#pragma once

#include <easel/guides/EaselRulerGuideline.h>
#include <easel/interaction/Drag.h>

#include <QCursor>

namespace qz {

/// Moves ruler guidelines, or pulls a new one out of a ruler. One that is let go out of view is deleted.
class GuidelineDrag final : public Drag
{
public:
    GuidelineDrag(EaselViewController &canvas, const PointerState &press, const EaselRulerGuidelinePair &guidelines);
    /// The guideline is created when the pointer first enters the canvas view.
    GuidelineDrag(EaselViewController &canvas, const PointerState &press, Qt::Orientation ruler);

    void begin(const PointerState &press) override;
    void update(const PointerState &pointer) override;
    void modifiersChanged(const PointerState &) override {}
    void finish() override;

private:
    struct Held
    {
        EaselRulerGuidelinePtr guideline;
        std::optional<double> startLocation; ///< None for a guideline that this drag created.
    };

    void createGuideline(QZRulerGuidelineOrientation orientation, QPointF point);
    bool isInView(const EaselRulerGuideline &guideline) const;
    QString readOutText() const;
    void commit(const Held &held);

    std::optional<QZRulerGuidelineOrientation> m_pendingOrientation;
    Held m_horizontal;
    Held m_vertical;
    std::optional<QCursor> m_disappearingCursor;
};

} // namespace qz
