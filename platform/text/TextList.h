#pragma once

#include <platform/Export.h>

#include <QString>

namespace qz {

/// Describes the markers in front of the paragraphs of a list.
class PLATFORM_EXPORT TextList
{
public:
    /// The format is literal text around one keyword in braces, such as "({decimal})". The keywords are box, check,
    /// circle, diamond, disc, hyphen, square, decimal, octal, lower-alpha, upper-alpha, lower-roman and upper-roman.
    explicit TextList(QString markerFormat);

    const QString &markerFormat() const { return m_markerFormat; }

    /// Items count from 1. A number that letters or Roman numerals cannot express is written in decimal.
    QString marker(int itemNumber) const;

    bool operator==(const TextList &) const = default;

private:
    QString m_markerFormat;
};

} // namespace qz
