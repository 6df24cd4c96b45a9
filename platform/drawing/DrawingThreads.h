#pragma once

#include <platform/Export.h>

namespace qz {

/// Sets how many helper threads the drawing layer may share the work of a large fill or stroke out to, besides the
/// thread that draws: 0 draws on that thread alone, and a count of `n` lets at most `n` helpers work on one drawing at
/// once, seven at the most. A negative count goes back to the default: the count that the environment variable
/// `QZ_DRAWING_THREADS` gives where it holds a whole number of 0 or more, and otherwise one fewer than the
/// processors, at most seven.
///
/// What is drawn comes out the same with any count. Safe to call from any thread at any time; drawing that has
/// begun to share its work out finishes with the helpers that it has. The helpers are started the first time that a
/// drawing needs them, and a helper that has no work sleeps.
PLATFORM_EXPORT void setDrawingThreads(int helpers);

/// How many helper threads the drawing layer may share work out to now.
PLATFORM_EXPORT int drawingThreads();

} // namespace qz
