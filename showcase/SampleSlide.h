#pragma once

#include <showcase/Slide.h>

namespace qz::showcase {

/// A slide that shows every shape, fill and effect.
Slide::Contents sampleSlide();

} // namespace qz::showcase
