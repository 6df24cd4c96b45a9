#pragma once

#include <platform/Export.h>

#include <QString>

#include <optional>

namespace qz {

/// Turns a number into text and back. A formatter parses its own output.
class PLATFORM_EXPORT Formatter
{
public:
    virtual ~Formatter();

    virtual QString text(double value) const = 0;
    /// None for text that is not an acceptable value.
    virtual std::optional<double> value(const QString &text) const = 0;
};

/// For read-outs: a point, no grouping, ties to even, and no sign on a zero.
PLATFORM_EXPORT QString fixedPoint(double value, int fractionDigits);

} // namespace qz
