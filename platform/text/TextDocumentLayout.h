#pragma once

#include <platform/text/AttributedText.h>
#include <platform/text/TextContainer.h>
#include <platform/text/TextLine.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>

class QTextLine;

namespace qz {

/// Sets attributed text in a QTextDocument. TextLayout and TextView both rest on it, which is why text does not move
/// when editing begins. Internal to the text classes.
///
/// Qt rounds font sizes to whole pixels, so the document is laid out in units much finer than a point. The inherited
/// interface speaks those units; everything else is in points.
class TextDocumentLayout : public QAbstractTextDocumentLayout
{
public:
    /// Installs itself as the layout of @p document, which owns it.
    TextDocumentLayout(QTextDocument *document, const TextContainer &container);

    /// @p emptyAttributes apply while there is no text.
    void setText(const AttributedText &text, const TextAttributes &emptyAttributes, bool allCaps);
    AttributedText text() const;

    void setWidth(double width);
    double unitsPerPoint() const { return m_unitsPerPoint; }
    /// Every line, whatever the container's height.
    const std::vector<TextLine> &lines() const { return m_lines; }

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return m_size; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {QPointF(), m_size}; }
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Marker;

    void chooseResolution(const AttributedText &text, const TextAttributes &emptyAttributes);
    QTextCharFormat charFormat(const TextAttributes &attributes, bool allCaps) const;
    QTextOption textOption(const QTextBlock &block, const ParagraphStyle &style) const;

    std::vector<Marker> markers() const;
    void layOut();
    double layOutBlock(QTextBlock block, double top, const Marker &marker);
    void addSpans(TextLine &line, const QTextBlock &block, const QTextLine &source) const;

    void drawSelections(QPainter &painter, const QList<Selection> &selections) const;
    void drawCaret(QPainter &painter, int position) const;

    TextContainer m_container;
    double m_unitsPerPoint = 1;
    QImage m_device;
    std::vector<TextLine> m_lines;
    std::shared_ptr<GlyphOutlines> m_outlines;
    QSizeF m_size;
};

} // namespace qz
