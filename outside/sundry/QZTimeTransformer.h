#pragma once

#include <outside/sundry/Export.h>
#include <platform/controls/Formatter.h>

/// Times as text: "1:02:03.50" in seconds, "1:02:03;12" as a time code with frames. Typed text may leave out the
/// leading parts ("2:03", "90.5") and may be negative. The parsers answer none for text that they reject.
namespace qz::QZTimeTransformer {

SUNDRY_EXPORT QString transformSecondsToString(double seconds, bool showZeroHours, bool showSubSeconds);
SUNDRY_EXPORT std::optional<double> transformStringToSeconds(const QString &text);

/// The frame count is rounded to a whole frame. The clock part is the time at which that frame is shown, so it does
/// not drift at a fractional rate. Without a usable rate the text is that of frame 0.
SUNDRY_EXPORT QString transformTimeCodeToString(double frames, double frameRate);
/// A number of frames; none without a usable rate.
SUNDRY_EXPORT std::optional<double> transformStringToTimeCode(const QString &text, double frameRate);

} // namespace qz::QZTimeTransformer

namespace qz {

/// For a field whose value is in seconds, shown with sub-seconds.
class SUNDRY_EXPORT SecondsFormatter : public Formatter
{
public:
    explicit SecondsFormatter(bool showZeroHours);

    QString text(double seconds) const override;
    std::optional<double> value(const QString &text) const override;

private:
    bool m_showZeroHours;
};

/// For a field whose value is in seconds, shown as a time code. Without a usable rate it refuses every text.
class SUNDRY_EXPORT TimeCodeFormatter : public Formatter
{
public:
    explicit TimeCodeFormatter(double frameRate);

    QString text(double seconds) const override;
    std::optional<double> value(const QString &text) const override;

private:
    double m_frameRate;
};

} // namespace qz
