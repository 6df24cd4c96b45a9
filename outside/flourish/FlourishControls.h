#pragma once

#include <outside/flourish/FlourishBundle.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Theme.h>

#include <QIcon>
#include <QToolButton>

namespace qz {

/// A small flat button with one of the library's drawings, described by the text with this key.
inline QToolButton *makeFlourishButton(const char *image, const char *descriptionKey)
{
    QToolButton *button =
        makeIconButton(flourishBundle().icon(image, grey(0.7)), flourishBundle().text(descriptionKey));
    button->setIconSize({14, 14});
    button->setFixedSize(18, 18);
    return button;
}

} // namespace qz
