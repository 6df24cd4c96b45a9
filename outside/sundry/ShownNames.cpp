#include <outside/sundry/ShownNames.h>

#include <QFontMetrics>
#include <QStringView>

namespace qz {
namespace {

constexpr char32_t zeroWidthNonJoiner = 0x200C;
constexpr char32_t zeroWidthJoiner = 0x200D;
constexpr char32_t wavingBlackFlag = 0x1F3F4;

/// What becomes of a character of a name.
enum class Role {
    /// Shown as it is.
    kept,
    /// One of a run that is shown as one space.
    space,
    /// A joiner, kept only between two characters that are kept.
    joiner,
    /// Kept only right after a character that is kept: a variation selector, or a tag of a flag's sequence.
    modifier,
    dropped,
};

bool isTag(char32_t c)
{
    return c >= 0xE0020 && c <= 0xE007F;
}

bool isVariationSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180D)
           || c == 0x180F;
}

/// Format characters that a script writes with a visible sign of their own: the Arabic, Syriac and Kaithi marks that
/// span the number after them.
bool isVisibleFormat(char32_t c)
{
    return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 || c == 0x08E2
           || c == 0x110BD || c == 0x110CD;
}

Role roleOf(char32_t c, bool controlsAsSpaces)
{
    // Every separator of Unicode, and the control characters that break a line or space it.
    if (QChar::isSpace(c))
        return Role::space;
    if (c == zeroWidthJoiner || c == zeroWidthNonJoiner)
        return Role::joiner;
    if (isVariationSelector(c) || isTag(c))
        return Role::modifier;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
        return controlsAsSpaces ? Role::space : Role::dropped;
    case QChar::Other_Format:
        // Marks of direction, overrides and isolates turn the text around it; zero-width spaces, the word joiner and
        // the byte-order mark hide where a name starts, ends or differs from another; the soft hyphen shows nothing
        // on one line.
        return isVisibleFormat(c) ? Role::kept : Role::dropped;
    case QChar::Other_NotAssigned:
        // Noncharacters; a letter that a later Unicode adds is kept.
        return (c & 0xFFFE) == 0xFFFE ? Role::dropped : Role::kept;
    default:
        // The Hangul fillers are letters that show nothing.
        return c == 0x3164 || c == 0xFFA0 ? Role::dropped : Role::kept;
    }
}

QString oneLine(QStringView name, bool controlsAsSpaces)
{
    QString cleaned;
    cleaned.reserve(name.size());
    bool pendingSpace = false;
    char32_t pendingJoiner = 0;
    // What the character kept last was, for the modifiers that may follow it.
    char32_t lastKept = 0;
    for (qsizetype index = 0; index < name.size(); ++index) {
        char32_t c = name[index].unicode();
        if (QChar::isHighSurrogate(c) && index + 1 < name.size() && name[index + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[index].unicode(), name[index + 1].unicode());
            ++index;
        } else if (QChar::isSurrogate(c)) {
            continue;
        }

        switch (roleOf(c, controlsAsSpaces)) {
        case Role::space:
            pendingSpace = true;
            pendingJoiner = 0;
            lastKept = 0;
            break;
        case Role::joiner:
            if (lastKept != 0)
                pendingJoiner = c;
            break;
        case Role::modifier:
            if (lastKept != 0 && !pendingJoiner
                && (!isTag(c) || lastKept == wavingBlackFlag || (isTag(lastKept) && lastKept != 0xE007F))) {
                cleaned.append(QChar::fromUcs4(c));
                lastKept = c;
            }
            break;
        case Role::kept:
            if (pendingSpace && !cleaned.isEmpty())
                cleaned += u' ';
            else if (pendingJoiner)
                cleaned.append(QChar::fromUcs4(pendingJoiner));
            pendingSpace = false;
            pendingJoiner = 0;
            cleaned.append(QChar::fromUcs4(c));
            lastKept = c;
            break;
        case Role::dropped:
            break;
        }
    }
    return cleaned;
}

} // namespace

QString cleanedName(const QString &name)
{
    return oneLine(name, false);
}

QString elidedName(const QString &name, const QFontMetrics &metrics)
{
    return metrics.elidedText(name, Qt::ElideMiddle, longestShownName * metrics.averageCharWidth());
}

QString shownLine(const QString &name)
{
    return oneLine(name, true);
}

QString shownName(const QString &name, const QFontMetrics &metrics)
{
    return elidedName(shownLine(name), metrics);
}

} // namespace qz
