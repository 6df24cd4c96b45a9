/*
 * Keeps rich text as one string beside an ordered list of attribute runs, and edits the two
 * together. An edit calls noteChange() before it stores its result, which gives the text a new
 * revision and records how much of each end survives; knownSharedEnds() matches those records
 * between two texts. Run lists are built through addRun(), which merges equal neighbours, so equal
 * texts have equal lists. SpareCopy makes an unshared string on a pool thread, for the next
 * splice() to change in place.
 */
#include <platform/drawing/DrawingThreads.h>
#include <platform/text/AttributedText.h>

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <climits>
#include <span>

namespace qz {
namespace {

// Shared by all texts and atomic, so that texts changed on different threads do not get the same
// number. Counting up before use makes the first revision 1 and leaves 0 to the empty default.
std::atomic<quint64> lastRevision = 0;
/// What a text shares with itself.
constexpr SharedEnds everything{INT_MAX, INT_MAX};

} // namespace

TextRange TextRange::intersected(TextRange other) const
{
    // In 64 bits, since "everything from here on" is commonly given as the largest length.
    const qint64 last = std::min(qint64(location) + length, qint64(other.location) + other.length);
    // Held at the other range's end, so that an empty result still has a usable location: {20, 3}
    // within {0, 10} gives {10, 0}.
    const int first = std::min(std::max(location, other.location), other.end());
    return {first, int(std::max<qint64>(0, last - first))};
}

AttributedText::AttributedText(const QString &string, const TextAttributes &attributes)
{
    append(string, attributes);
}

// The numbers are reset by hand, as a defaulted move would only copy them: the emptied text would
// keep its revision and compare equal to the text moved to.
AttributedText::AttributedText(AttributedText &&other) noexcept
    : m_string(std::exchange(other.m_string, {}))
    , m_runs(std::exchange(other.m_runs, {}))
    , m_revision(std::exchange(other.m_revision, 0))
    , m_ancestors(other.m_ancestors)
    , m_ancestorCount(std::exchange(other.m_ancestorCount, 0))
{}

AttributedText &AttributedText::operator=(AttributedText &&other) noexcept
{
    if (this != &other) {
        m_string = std::exchange(other.m_string, {});
        m_runs = std::exchange(other.m_runs, {});
        m_revision = std::exchange(other.m_revision, 0);
        m_ancestors = other.m_ancestors;
        m_ancestorCount = std::exchange(other.m_ancestorCount, 0);
    }
    return *this;
}

bool AttributedText::operator==(const AttributedText &other) const
{
    return (m_revision != 0 && m_revision == other.m_revision)
           || (m_string == other.m_string && m_runs == other.m_runs);
}

void AttributedText::noteChange(int head, int tail)
{
    // The empty text made by default is everyone's ancestor, and so tells nothing.
    std::array<Ancestor, keptAncestors> ancestors;
    int count = 0;
    if (m_revision != 0)
        ancestors[count++] = {m_revision, {head, tail}};
    // Ends only shrink with age: an ancestor that shared {10, 4} shares {6, 4} after a change that
    // kept {6, 9}. The current revision takes one of the four places, so a full list loses its
    // oldest.
    for (const Ancestor &older : std::span(m_ancestors).first(std::min(m_ancestorCount, keptAncestors - count))) {
        ancestors[count++] = {older.revision, {std::min(head, older.shared.head), std::min(tail, older.shared.tail)}};
    }
    m_ancestors = ancestors;
    m_ancestorCount = count;
    m_revision = ++lastRevision;
}

std::optional<SharedEnds> AttributedText::knownSharedEnds(const AttributedText &other) const
{
    // Either may be the other's ancestor, or both have one in common.
    const auto lineage = [](const AttributedText &text) {
        std::array<Ancestor, keptAncestors + 1> result;
        result[0] = {text.m_revision, everything};
        std::ranges::copy(std::span(text.m_ancestors).first(text.m_ancestorCount), result.begin() + 1);
        return std::pair(result, text.m_ancestorCount + 1);
    };
    const auto [mine, myCount] = lineage(*this);
    const auto [theirs, theirCount] = lineage(other);
    for (const Ancestor &a : std::span(mine).first(myCount)) {
        for (const Ancestor &b : std::span(theirs).first(theirCount)) {
            if (a.revision != b.revision)
                continue;
            const int shorter = std::min(length(), other.length());
            // Cut to the shorter text, so that the ends cannot overlap: two texts of one revision
            // and length 8 give head 8 and tail 0.
            const int head = std::min({a.shared.head, b.shared.head, shorter});
            return SharedEnds{head, std::min({a.shared.tail, b.shared.tail, shorter - head})};
        }
    }
    return std::nullopt;
}

const TextAttributes &AttributedText::attributesAt(int index) const
{
    static const TextAttributes none;
    if (m_runs.isEmpty())
        return none;
    const auto endsBefore = [index](const Run &run) { return run.range.end() <= index; };
    // The last run is left out of the search and so answers for any index past the end, while -1
    // finds the first. With runs ending at 3 and 8, index 3 finds the second.
    return std::partition_point(m_runs.begin(), m_runs.end() - 1, endsBefore)->attributes;
}

void AttributedText::append(const QString &string, const TextAttributes &attributes)
{
    append(QStringView(string), attributes);
}

void AttributedText::append(QStringView string, const TextAttributes &attributes)
{
    if (string.isEmpty())
        return;
    // This and the next call need the length from before the string grows: as the head that is
    // kept, and as the new run's location.
    noteChange(length(), 0);
    addRun(m_runs, {length(), int(string.size())}, attributes);
    m_string += string;
}

void AttributedText::addRun(QList<Run> &runs, TextRange range, const TextAttributes &attributes)
{
    if (range.isEmpty())
        return;
    // Only the length grows in a merge, so callers must pass ranges in order and without gaps: {3,
    // 2} after {0, 3} makes {0, 5}.
    if (!runs.isEmpty() && runs.constLast().attributes == attributes)
        runs.last().range.length += range.length;
    else
        runs.append({range, attributes});
}

void AttributedText::appendSlice(const AttributedText &source, TextRange range)
{
    for (const Run &run : source.m_runs) {
        const TextRange part = range.intersected(run.range);
        append(QStringView(source.m_string).sliced(part.location, part.length), run.attributes);
    }
}

void AttributedText::replace(TextRange range, const QString &string)
{
    range = range.intersected(fullRange());
    // An insertion at 0 asks for index -1, which attributesAt() answers with the first run. An
    // empty string makes this a plain removal.
    splice(range, AttributedText(string, attributesAt(range.isEmpty() ? range.location - 1 : range.location)));
}

void AttributedText::splice(TextRange range, const AttributedText &replacement)
{
    // The string is changed in place, so that a long text that nothing else shares is not copied for a keystroke.
    range = range.intersected(fullRange());
    noteChange(range.location, length() - range.end());
    // Replacing {2, 3} with five characters gives a shift of 2, so a run that began at 5 begins at
    // 7.
    const int shift = replacement.length() - range.length;
    QList<Run> runs;
    runs.reserve(m_runs.size() + replacement.m_runs.size());
    for (const Run &run : std::as_const(m_runs))
        addRun(runs, run.range.intersected({0, range.location}), run.attributes);
    for (const Run &run : replacement.m_runs)
        addRun(runs, {run.range.location + range.location, run.range.length}, run.attributes);
    for (const Run &run : std::as_const(m_runs)) {
        const TextRange part = run.range.intersected({range.end(), length() - range.end()});
        addRun(runs, {part.location + shift, part.length}, run.attributes);
    }
    if (m_string.isDetached()) {
        m_string.replace(range.location, range.length, replacement.m_string);
    } else {
        // Qt would copy the shared string whole and then move its tail. The copy leaves room to grow, as Qt's own
        // growth does, so that the keystrokes after the edit that made it do not copy a long text whole again.
        const qsizetype splicedLength = length() + shift;
        QString spliced;
        spliced.reserve(splicedLength + splicedLength / 8);
        spliced.append(QStringView(m_string).first(range.location));
        spliced.append(replacement.m_string);
        spliced.append(QStringView(m_string).sliced(range.end()));
        m_string = std::move(spliced);
    }
    m_runs = std::move(runs);
}

// The revision stays, as the characters should be the same; only the length is checked here, so
// the caller must ensure the rest.
void AttributedText::adoptCopy(QString copy)
{
    if (copy.size() == m_string.size())
        m_string = std::move(copy);
}

AttributedText AttributedText::slice(TextRange range) const
{
    AttributedText result;
    result.appendSlice(*this, range.intersected(fullRange()));
    return result;
}

void AttributedText::addAttributes(const TextAttributes &attributes, TextRange range)
{
    modifyAttributes(range, [&](TextAttributes &present) { present.add(attributes); });
}

void AttributedText::removeAttributes(TextAttributeKeys keys, TextRange range)
{
    modifyAttributes(range, [keys](TextAttributes &present) { present.remove(keys); });
}

void AttributedText::modifyAttributes(TextRange range, const std::function<void(TextAttributes &)> &change)
{
    // Only the runs change: the string stays shared with the copies that have it.
    range = range.intersected(fullRange());
    QList<Run> runs;
    // A range inside one run splits it in three, hence two more: {3, 4} in a run {0, 10} leaves
    // {0, 3}, {3, 4} and {7, 3}.
    runs.reserve(m_runs.size() + 2);
    for (const Run &run : std::as_const(m_runs))
        addRun(runs, run.range.intersected({0, range.location}), run.attributes);
    for (const Run &run : std::as_const(m_runs)) {
        const TextRange part = range.intersected(run.range);
        if (part.isEmpty())
            continue;
        TextAttributes attributes = run.attributes;
        change(attributes);
        addRun(runs, part, attributes);
    }
    for (const Run &run : std::as_const(m_runs))
        addRun(runs, run.range.intersected({range.end(), length() - range.end()}), run.attributes);
    noteChange(range.location, length() - range.end());
    m_runs = std::move(runs);
}

void SpareCopy::prepare(const AttributedText &text)
{
    m_copy.reset();
    if (text.length() < leastLength || drawingThreads() == 0)
        return;
    // A promise can only be moved; behind a shared pointer, the lambda that holds it can be
    // copied.
    auto promise = std::make_shared<std::promise<QString>>();
    std::future<QString> copied = promise->get_future();
    // The captured string shares the text's data, so an edit made meanwhile detaches and the
    // worker reads unchanged characters. Where no thread is free, nothing is queued and no copy is
    // kept.
    const bool isStarted = QThreadPool::globalInstance()->tryStart([promise, string = text.string()] {
        // With room to type into, as a copy made by an edit has.
        QString copy;
        copy.reserve(string.size() + string.size() / 8);
        copy.append(QStringView(string));
        promise->set_value(std::move(copy));
    });
    if (isStarted)
        m_copy = Copy{text.revision(), std::move(copied)};
}

std::optional<QString> SpareCopy::giveTo(AttributedText &text)
{
    // Taken out before the check, so a copy of an outdated revision is dropped as well.
    std::optional<Copy> copy = std::exchange(m_copy, std::nullopt);
    if (!copy || copy->revision != text.revision())
        return std::nullopt;
    QString replaced = text.string();
    // Waits here if the worker has not finished.
    text.adoptCopy(copy->string.get());
    return replaced;
}

} // namespace qz
