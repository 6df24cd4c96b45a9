#include <outside/sundry/ShownNames.h>

#include <QFontMetrics>

namespace qz {
namespace {

bool breaksTheLine(char32_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ' || c == 0x85
           || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString cleanedName(const QString &name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    bool pendingSpace = false;
    for (qsizetype index = 0; index < name.size(); ++index) {
        const QChar c = name[index];
        if (c.isHighSurrogate() && index + 1 < name.size() && name[index + 1].isLowSurrogate()) {
            if (pendingSpace && !cleaned.isEmpty())
                cleaned += u' ';
            pendingSpace = false;
            cleaned += c;
            cleaned += name[++index];
        } else if (breaksTheLine(c.unicode())) {
            pendingSpace = true;
        } else if (c.category() != QChar::Other_Control && !c.isSurrogate()) {
            if (pendingSpace && !cleaned.isEmpty())
                cleaned += u' ';
            pendingSpace = false;
            cleaned += c;
        }
    }
    return cleaned;
}

QString elidedName(const QString &name, const QFontMetrics &metrics)
{
    return metrics.elidedText(name, Qt::ElideMiddle, longestShownName * metrics.averageCharWidth());
}

} // namespace qz
