#pragma once

#include <QTextDocument>

namespace qz {

/// For a tool tip or the like, which guesses whether its text is HTML: `text` in a form that is shown as it stands.
inline QString shownAsPlainText(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

} // namespace qz
