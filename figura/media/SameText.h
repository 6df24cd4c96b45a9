#pragma once

#include <QString>

namespace qz {

/// Canonical equivalence: drivers and file systems differ in how they spell accented letters.
inline bool isSameText(const QString &a, const QString &b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace qz
