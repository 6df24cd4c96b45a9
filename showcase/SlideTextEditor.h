#pragma once

#include <platform/text/TextView.h>
#include <showcase/Slide.h>

#include <QTimer>

namespace qz::showcase {

/// The view that the canvas borrows to edit an element's text in place. The element follows each key, so that it can
/// grow or shrink its text, but all that is typed between begin() and end() is one undo step.
class SlideTextEditor : public TextView
{
    Q_OBJECT

public:
    explicit SlideTextEditor(Slide &slide);

    void begin(const SlideElementPtr &element);
    void end();

Q_SIGNALS:
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// Takes the element's frame, and @p withText its text.
    void showElement(bool withText = true);

    Slide &m_slide;
    SlideElementPtr m_element;
    AttributedText m_originalText;
    /// Whether the user has edited the text since the editing began.
    bool m_isTyped = false;
    /// Readies the element for an edit where the caret has come to, once the events that placed it are handled.
    QTimer m_preparing;
};

} // namespace qz::showcase
