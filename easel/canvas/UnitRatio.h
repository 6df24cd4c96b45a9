#pragma once

// The canvas converts to the host's unit by the same rule as the formatters.
#include <outside/sundry/UnitRatio.h>
