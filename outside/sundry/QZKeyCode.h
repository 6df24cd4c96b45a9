/*
 * Translates Qt key events into a small set of key codes, so that callers can switch on one enum.
 */
#pragma once

#include <QKeyEvent>

#include <optional>

namespace qz {

/// The keys that the libraries act on, whatever the keyboard layout.
enum class QZKeyCode : quint16 {
    returnKey = 36,
    deleteKey = 51,
    escape = 53,
    forwardDelete = 117,
    leftArrow = 123,
    rightArrow = 124,
    downArrow = 125,
    upArrow = 126,
};

// Return and the keypad's Enter give the same code. Backspace is `deleteKey`, while Delete is
// `forwardDelete`. Modifiers are not looked at, and a key outside the set gives none.
inline std::optional<QZKeyCode> keyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QZKeyCode::returnKey;
    case Qt::Key_Backspace:
        return QZKeyCode::deleteKey;
    case Qt::Key_Escape:
        return QZKeyCode::escape;
    case Qt::Key_Delete:
        return QZKeyCode::forwardDelete;
    case Qt::Key_Left:
        return QZKeyCode::leftArrow;
    case Qt::Key_Right:
        return QZKeyCode::rightArrow;
    case Qt::Key_Down:
        return QZKeyCode::downArrow;
    case Qt::Key_Up:
        return QZKeyCode::upArrow;
    default:
        return std::nullopt;
    }
}

} // namespace qz
