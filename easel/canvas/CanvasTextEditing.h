#pragma once

#include <easel/canvas/EaselElementList.h>

#include <QMetaObject>
#include <QPointer>
#include <QRectF>

#include <memory>

namespace qz {

class EaselViewController;
class TextView;

/// Shows the host's text view over the one element whose text is being edited, and keeps it in step with the zoom.
/// While it is shown, the canvas draws the element without its glyphs, and each edit redraws only what the element
/// and the view covered before and after it.
class CanvasTextEditing
{
public:
    explicit CanvasTextEditing(EaselViewController &canvas);
    ~CanvasTextEditing();
    Q_DISABLE_COPY_MOVE(CanvasTextEditing)

    const EaselElementPtr &element() const { return m_element; }
    /// Ends the editing of the previous element first, unless it is the same one. Null just ends it.
    void setElement(const EaselElementPtr &element);

    TextView *fieldEditor() const;
    void followViewTransform();

private:
    void removeFieldEditor();
    void setupFieldEditor();
    /// In canvas points.
    QRectF textArea() const;
    void textDidChange();
    void showTextArea();

    EaselViewController &m_canvas;
    EaselElementPtr m_element;
    QPointer<TextView> m_fieldEditor;
    QMetaObject::Connection m_textChange;
    QRectF m_shownTextArea;
    /// Takes the calls posted to measure the text area; replaced, which drops them, when editing ends.
    std::unique_ptr<QObject> m_measuring = std::make_unique<QObject>();
    bool m_isMeasurePending = false;
};

} // namespace qz
