#pragma once

#include <easel/canvas/RulerScale.h>

#include <QWidget>

#include <optional>
#include <utility>

namespace qz {

class QZAutosizingScrollView;

/// A ruler along the top or left edge of a scroll view's viewport. Locations are in canvas points.
class EaselRulerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ruleThickness = 20;

    EaselRulerView(QZAutosizingScrollView *scrollView, Qt::Orientation orientation);

    Qt::Orientation orientation() const { return m_orientation; }

    const RulerUnit &unit() const { return m_unit; }
    void setUnit(const RulerUnit &unit);

    /// The thin line that follows the pointer.
    std::optional<double> echoCursor() const { return m_echoCursor; }
    void setEchoCursor(std::optional<double> location);
    /// The two lines at the edges of what is being dragged.
    std::optional<std::pair<double, double>> echoSelection() const { return m_echoSelection; }
    void setEchoSelection(std::optional<std::pair<double, double>> extent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double along(QPointF point) const;
    double toRuler(double location) const;
    QRect echoLine(double location) const;

    QZAutosizingScrollView *m_scrollView;
    Qt::Orientation m_orientation;
    RulerUnit m_unit;
    std::optional<double> m_echoCursor;
    std::optional<std::pair<double, double>> m_echoSelection;
};

} // namespace qz
