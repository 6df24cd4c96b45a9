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
    /// What a side's time is: the wall time between its timer's pauses, or what it reports for each iteration with
    /// `State::SetIterationTime`, such as the processor time that it takes.
    enum class Timing { Wall, Reported };

    /// With `iterations`, each repetition runs that many, for a side that pauses its timer for long: the count that
    /// the library would work out from the time measured might take hours.
    Comparison(const char *name, Side ours, Side peer, benchmark::IterationCount iterations = 0,
               Timing timing = Timing::Wall);
};

} // namespace qz
