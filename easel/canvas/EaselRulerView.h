#pragma once

#include <easel/canvas/RulerScale.h>

#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRegion>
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
    void changeEvent(QEvent *event) override;

private:
    double along(QPointF point) const;
    double toRuler(double location) const;
    QRect echoLine(double location) const;
    void paintMarks(QPainter &painter) const;
    /// Copies the marks straight into the pixels of the device that the painter paints on, `corner` being where the
    /// view lies on it, and answers whether it could.
    bool copyMarks(QPainter &painter, const QRegion &pixels, QPoint corner);
    /// Fills an echo line straight into the pixels of the device, and answers whether it could.
    bool fillOnPixels(QPainter &painter, const QRect &line, const QBrush &brush) const;

    /// What the marks and labels depend on besides the unit, the font and the palette.
    struct MarksKey
    {
        QSize size;
        double devicePixelRatio = 0;
        QPointF documentOrigin;
        double magnification = 0;
        QMargins scrollerInsets;
        qint64 paletteKey = 0;

        bool operator==(const MarksKey &) const = default;
    };
    MarksKey marksKey() const;

    QZAutosizingScrollView *m_scrollView;
    Qt::Orientation m_orientation;
    RulerUnit m_unit;
    std::optional<double> m_echoCursor;
    std::optional<std::pair<double, double>> m_echoSelection;
    // The marks and labels of the whole ruler, so that a repaint of any part of it, as the echo lines move, costs a
    // copy and shows labels whole even where their mark lies outside the repainted part.
    QPixmap m_marks;
    /// The marks in the format of the device that they were last copied to.
    QImage m_marksImage;
    std::optional<MarksKey> m_marksKey;
};

} // namespace qz
