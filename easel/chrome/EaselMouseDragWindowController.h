#pragma once

#include <QHash>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>

class QTextLayout;

namespace qz {

/// One line of white text with even digits on a dark, rounded plate that is 5 points larger on every side.
class EaselMouseDragView : public QWidget
{
    Q_OBJECT

public:
    explicit EaselMouseDragView(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Piece
    {
        double x;
        QString text;
        std::shared_ptr<const QTextLayout> layout;
        /// Where its glyphs reach, with room for their antialiased edges, in the view.
        QRectF ink;
    };
    struct ShapedPiece
    {
        double advance;
        std::shared_ptr<const QTextLayout> layout;
        /// Where its glyphs reach from the start of its baseline.
        QRectF ink;
    };
    /// Digits, and the runs of text between them, recur in every text: each is shaped once for the font.
    const ShapedPiece &shaped(const QString &piece);
    void layOutText();
    /// Where the text laid out now differs from the pieces laid out before it: only the digits that changed, while
    /// everything else stays in place.
    QRegion changedArea(const QList<Piece> &before, double widthBefore) const;

    QString m_text;
    /// The text as it is drawn, and its width, measured once for each text rather than at every repaint.
    QList<Piece> m_pieces;
    /// Those of the text before, to tell which digits a new text changes.
    QList<Piece> m_piecesBefore;
    double m_textWidth = 0;
    QHash<QString, ShapedPiece> m_shaped;
    int m_shapedDpi = 0;
    std::optional<double> m_digitWidth;
    /// The plate, drawn once for each size and resolution: the text changes at every step of a drag, its size seldom.
    QPixmap m_plate;
};

/// The read-out that floats beside the pointer, in a bare window that takes neither input nor the focus.
class EaselMouseDragWindowController : public QWidget
{
    Q_OBJECT

public:
    explicit EaselMouseDragWindowController(QWidget *parent = nullptr);

    EaselMouseDragView *mouseDragView() const { return m_mouseDragView; }
    /// Shows the text above and to the right of the pointer, which is given in screen coordinates, as far as the
    /// screen has room there.
    void showText(const QString &text, QPointF globalPointer);

private:
    EaselMouseDragView *m_mouseDragView;
};

} // namespace qz
