#pragma once

#include <benchmark/benchmark.h>

namespace qz {

/// Registers a case: our way of doing something, and a peer's to measure it against.
///
///     const Comparison load("load", loadElements, parseOnly);
///
/// The program runs offscreen, and ends with a line `NAME ours_ms peer_ms ratio` for each case.
struct Comparison
{
    using Side = void (*)(benchmark::State &);

    /// With `iterations`, each repetition runs that many, for a side that pauses its timer for long: the count that
    /// the library would work out from the time measured might take hours.
    Comparison(const char *name, Side ours, Side peer, benchmark::IterationCount iterations = 0);
};

} // namespace qz
