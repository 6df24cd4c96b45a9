#include <platform/text/AttributedText.h>

#include <algorithm>

namespace qz {

TextRange TextRange::intersected(TextRange other) const
{
    // In 64 bits, since "everything from here on" is commonly given as the largest length.
    const qint64 last = std::min(qint64(location) + length, qint64(other.location) + other.length);
    const int first = std::min(std::max(location, other.location), other.end());
    return {first, int(std::max<qint64>(0, last - first))};
}

AttributedText::AttributedText(const QString &string, const TextAttributes &attributes)
{
    append(string, attributes);
}

const TextAttributes &AttributedText::attributesAt(int index) const
{
    static const TextAttributes none;
    if (m_runs.isEmpty())
        return none;
    const auto endsBefore = [index](const Run &run) { return run.range.end() <= index; };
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
    addRun(m_runs, {length(), int(string.size())}, attributes);
    m_string += string;
}

void AttributedText::addRun(QList<Run> &runs, TextRange range, const TextAttributes &attributes)
{
    if (range.isEmpty())
        return;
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
    AttributedText result;
    result.appendSlice(*this, {0, range.location});
    result.append(string, attributesAt(range.isEmpty() ? range.location - 1 : range.location));
    result.appendSlice(*this, {range.end(), length()});
    *this = std::move(result);
}

void AttributedText::splice(TextRange range, const AttributedText &replacement)
{
    // The string is changed in place, so that a long text that nothing else shares is not copied for a keystroke.
    range = range.intersected(fullRange());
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
        // Qt would copy the shared string whole and then move its tail.
        QString spliced;
        spliced.reserve(length() + shift);
        spliced.append(QStringView(m_string).first(range.location));
        spliced.append(replacement.m_string);
        spliced.append(QStringView(m_string).sliced(range.end()));
        m_string = std::move(spliced);
    }
    m_runs = std::move(runs);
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
    range = range.intersected(fullRange());
    AttributedText result;
    result.appendSlice(*this, {0, range.location});
    for (const Run &run : std::as_const(m_runs)) {
        const TextRange part = range.intersected(run.range);
        if (part.isEmpty())
            continue;
        TextAttributes attributes = run.attributes;
        change(attributes);
        result.append(m_string.mid(part.location, part.length), attributes);
    }
    result.appendSlice(*this, {range.end(), length()});
    m_runs = std::move(result.m_runs);
}

} // namespace qz
