#pragma once

#include <QLabel>

#include <memory>

class QTextLayout;

namespace qz {

/// A label for a number that changes at every step of a drag. A plain label shapes its text anew for every repaint and
/// every measurement; this one shapes each text once for both, and paints it as the label paints a line of plain text.
class ReadOutField : public QLabel
{
public:
    explicit ReadOutField(QWidget *parent = nullptr);
    ~ReadOutField() override;

    /// The width of the text as it is drawn, in whole points, as `QFontMetrics::horizontalAdvance` gives it.
    int textAdvance();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// Whether the label would draw the text as one line of its own layout, left and vertically centred, with nothing
    /// else: then the field draws the layout it keeps.
    bool drawsOwnLayout() const;
    /// The layout of the text as the label's painter lays it out, shaped once for each text.
    const QTextLayout &layout();

    std::unique_ptr<QTextLayout> m_layout;
    QString m_laidOutText;
    QFont m_laidOutFont;
    int m_laidOutDpi = 0;
};

} // namespace qz
