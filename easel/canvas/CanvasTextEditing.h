#pragma once

#include <easel/canvas/EaselElementList.h>

#include <QPointer>

namespace qz {

class EaselViewController;
class TextView;

/// Shows the host's text view over the one element whose text is being edited, and keeps it in step with the zoom.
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

    EaselViewController &m_canvas;
    EaselElementPtr m_element;
    QPointer<TextView> m_fieldEditor;
};

} // namespace qz
