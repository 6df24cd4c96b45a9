/*
 * Sets up one slide element, with the fixture itself as its parent, so edits to the text reach the
 * undo history kept here. Tests change the box through text() or fill() and read the outcome from
 * geometry, from `undo`, or from pixels painted off screen by drawn().
 */
#pragma once

#include <figura/text/QZSlideElement.h>
#include <figura/text/QZSlideElementParent.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>
#include <testing/Testing.h>

namespace qz::test {

/// A slide element in a document with an undo history.
class SlideFixture : public testing::Test, public QZSlideElementParent
{
public:
    UndoManager *documentUndoManager() const override { return &undo; }

protected:
    static constexpr QRectF frame{100, 50, 300, 200};

    QZSlideElementText &text() { return *element->text(); }

    /// Gives the text box a string in its placeholder attributes, without undo.
    void fill(const QString &string)
    {
        text().setTextStorage(AttributedText(string, text().placeholderTextAttributes()));
    }

    void useTextElement()
    {
        element = QZSlideElement::createTextElement(frame);
        // createTextElement takes no parent, so the fixture has to be made the owner here.
        element->setOwner(this);
    }

    template<typename Painting>
    static QImage picture(QSize size, Painting paint)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, which would break picture comparisons.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DrawingContext context(painter);
        paint(context);
        return image;
    }

    QImage drawn(EaselElementDrawingHints hints = {})
    {
        return picture({600, 500}, [&](DrawingContext &context) { element->draw(context, true, hints); });
    }

    /// Encloses the pixels that are not quite transparent.
    static QRectF inkBounds(const QImage &image)
    {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // An alpha of 1 or 2 does not count as ink; an image without ink gives an empty
                // rectangle.
                if (qAlpha(image.pixel(x, y)) > 2)
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    }

    // Mutable because the const documentUndoManager() hands out a non-const pointer. Declared
    // before `element`, it is built first and destroyed last.
    mutable UndoManager undo;
    std::shared_ptr<QZSlideElement> element = QZSlideElement::create(QZShapeType::rectangle, frame, this);
};

} // namespace qz::test
