#pragma once

#include <QList>
#include <QString>

namespace qz::test {

/// Texts that a careless conversion to or from a message changes, each with what it shows.
struct MessageText
{
    const char *what;
    QString text;
};

inline QList<MessageText> messageTexts()
{
    const QChar mark(0xFEFF);
    return {
        {"a lone byte-order mark", QString(mark)},
        {"a mark before a name", mark + QStringLiteral("Doors")},
        {"two marks before a letter", QString(2, mark) + u'a'},
        {"a mark after a letter", QStringLiteral("a") + mark},
        {"a NUL inside", QStringLiteral("a") + QChar(0) + u'b'},
        {"an emoji joined by U+200D", QString::fromUcs4(U"\U0001F469\u200D\U0001F4BB")},
    };
}

} // namespace qz::test
