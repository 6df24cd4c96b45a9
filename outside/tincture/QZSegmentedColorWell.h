#pragma once

#include <outside/tincture/Export.h>

#include <QColor>
#include <QPointer>
#include <QWidget>

class QColorDialog;
class QToolButton;

namespace qz {

/// Which colour dialog the well's second segment opens.
enum class QZColorWellSystemPickerStyle { none = 0, opaque = 1, withAlpha = 2 };

/// Shows a colour. Its first segment offers a grid of swatches, its second a colour dialog.
///
/// The dialog is modeless and survives the well being hidden, as happens when the popover around it closes.
class TINCTURE_EXPORT QZSegmentedColorWell : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)

public:
    explicit QZSegmentedColorWell(QWidget *parent = nullptr);
    explicit QZSegmentedColorWell(QZColorWellSystemPickerStyle systemPickerStyle, QWidget *parent = nullptr);
    ~QZSegmentedColorWell() override;

    /// Invalid for no colour.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QZColorWellSystemPickerStyle systemPickerStyle() const { return m_pickerStyle; }
    void setSystemPickerStyle(QZColorWellSystemPickerStyle style);

    /// Sets the colour as the user's choice.
    void pickColor(const QColor &color);
    /// Closes the dialog, if it is open, without a choice. For when the well comes to stand for something else.
    void dismissPicker();

    QSize sizeHint() const override;

Q_SIGNALS:
    void colorChanged();
    /// The user chose a colour.
    void colorPicked(const QColor &color);

private:
    void showSwatches();
    void showPicker();

    QColor m_color = Qt::black;
    QZColorWellSystemPickerStyle m_pickerStyle = QZColorWellSystemPickerStyle::none;
    QToolButton *m_swatchButton;
    QToolButton *m_pickerButton;
    QPointer<QColorDialog> m_picker;
};

} // namespace qz
