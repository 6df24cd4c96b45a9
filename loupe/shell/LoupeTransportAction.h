#pragma once

namespace qz {

/// Names the transport commands, for hosts that pass them around as values.
enum class LoupeTransportAction { goToBeginning, goToEnd, rewind, fastForward, play, pause };

} // namespace qz
