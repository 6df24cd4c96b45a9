#pragma once

#include <showcase/Slide.h>

namespace qz::showcase {

/// Offers the elements with their text, and the first of them as a plain graphic element for other hosts.
void copyToClipboard(const SlideElements &elements);

bool clipboardHasElements();
/// New elements from either format; none if the data is damaged.
SlideElements elementsFromClipboard();

} // namespace qz::showcase
