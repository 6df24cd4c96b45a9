#pragma once

#include <platform/Observation.h>

#include <QWidget>

#include <optional>

class QMenu;
class QToolButton;

namespace qz {

class EaselViewController;
class Field;

/// The toolbar's zoom button. It shows the zoom as a percentage of the actual size and offers a menu of levels, a field
/// for any other level, and fitting; a click with Alt switches fitting on or off.
class EaselZoomControl : public QWidget
{
    Q_OBJECT

public:
    explicit EaselZoomControl(EaselViewController &canvas);

    QToolButton *zoomButton() const { return m_button; }
    /// Covers the button's title from choosing "Custom…" until the edit ends.
    Field *customZoomTextField() const { return m_customField; }
    /// A new menu for the present state, which deletes itself when it closes.
    QMenu *makeZoomMenu();

    /// Makes the title follow the magnification.
    void bindTitle();
    void unbindTitle();
    /// Titles the button after the marked entry of the menu, or "-", until the magnification next changes.
    void reloadZoomControls();
    /// The button is on while the canvas is fitted.
    void resetZoomButtonState();
    /// Adds the remembered zoom to the menu's levels.
    void restoreLastCustomZoomLevel();

private:
    QList<int> levels() const;
    std::optional<int> levelOf(double magnification) const;
    void setTitle(const QString &title);
    void setCustomFieldVisible(bool visible);
    void buttonAction();
    void beginCustomZoom();
    void commitCustomZoom(double fraction);

    EaselViewController &m_canvas;
    QToolButton *m_button;
    Field *m_customField;
    QString m_title;
    std::optional<int> m_lastCustomZoomLevel;
    Observation m_titleBinding;
};

} // namespace qz
