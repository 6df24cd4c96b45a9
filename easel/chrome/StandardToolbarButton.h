#pragma once

#include <QToolButton>

namespace qz {

/// One of the toolbar's own buttons, with an image and a description from the library's bundle.
QToolButton *standardToolbarButton(const char *imageName, const char *descriptionKey);

} // namespace qz
