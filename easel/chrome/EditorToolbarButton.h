#pragma once

#include <easel/Export.h>

#include <QToolButton>

namespace qz {

/// A borderless toggle button in the style of the canvas's toolbar, for the host's additional items: 16 points square,
/// or as wide as its title needs. An image that is a mask (QIcon::isMask()) takes the colour of the button's state.
EASEL_EXPORT QToolButton *editorToolbarButton(const QIcon &image, const QString &title = {});

} // namespace qz
