#pragma once

#include <outside/sundry/Export.h>

#include <QString>

namespace qz {

enum class TruncationPosition { head, middle, tail };

/// `text` cut down to `limit` characters as the reader counts them, one of which is the `leader` that marks the cut.
SUNDRY_EXPORT QString truncated(const QString &text, int limit, TruncationPosition position, QChar leader = u'…');

} // namespace qz
