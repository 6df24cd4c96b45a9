#pragma once

#include <QKeyEvent>

#include <optional>

namespace qz {

/// The keys that the libraries act on, whatever the keyboard layout.
enum class QZKeyCode : quint16 {
    Return = 36,
    Delete = 51,
    Escape = 53,
    ForwardDelete = 117,
    LeftArrow = 123,
    RightArrow = 124,
    DownArrow = 125,
    UpArrow = 126,
};

inline std::optional<QZKeyCode> keyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QZKeyCode::Return;
    case Qt::Key_Backspace:
        return QZKeyCode::Delete;
    case Qt::Key_Escape:
        return QZKeyCode::Escape;
    case Qt::Key_Delete:
        return QZKeyCode::ForwardDelete;
    case Qt::Key_Left:
        return QZKeyCode::LeftArrow;
    case Qt::Key_Right:
        return QZKeyCode::RightArrow;
    case Qt::Key_Down:
        return QZKeyCode::DownArrow;
    case Qt::Key_Up:
        return QZKeyCode::UpArrow;
    default:
        return std::nullopt;
    }
}

} // namespace qz
