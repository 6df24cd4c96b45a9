/*
 * Shortens text by whole grapheme clusters, so that a cut does not split an emoji sequence or part
 * a letter from its combining marks.
 */
#include <outside/sundry/Truncation.h>

#include <QList>
#include <QTextBoundaryFinder>

namespace qz {

QString truncated(const QString &text, int limit, TruncationPosition position, QChar leader)
{
    // Entry i is where character i begins, and the last entry is the end of the text.
    QList<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        boundaries.append(finder.position());
    const qsizetype count = boundaries.size() - 1;
    if (count <= limit)
        return text;

    const int kept = std::max(limit - 1, 0);
    // Ten characters with a limit of 6 keep 5: in the middle position 3 before the leader and 2
    // after it, from boundaries[8] on.
    const int before = position == TruncationPosition::head   ? 0
                       : position == TruncationPosition::tail ? kept
                                                              : (kept + 1) / 2;
    return text.first(boundaries[before]) + leader + text.sliced(boundaries[count - (kept - before)]);
}

} // namespace qz
