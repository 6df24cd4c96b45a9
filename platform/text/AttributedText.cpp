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
    if (string.isEmpty())
        return;
    const TextRange range{length(), int(string.size())};
    if (!m_runs.isEmpty() && m_runs.constLast().attributes == attributes)
        m_runs.last().range.length += range.length;
    else
        m_runs.append({range, attributes});
    m_string += string;
}

void AttributedText::appendSlice(const AttributedText &source, TextRange range)
{
    for (const Run &run : source.m_runs) {
        const TextRange part = range.intersected(run.range);
        append(source.m_string.mid(part.location, part.length), run.attributes);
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
    range = range.intersected(fullRange());
    AttributedText result;
    result.m_string.reserve(length() - range.length + replacement.length());
    result.appendSlice(*this, {0, range.location});
    result.appendSlice(replacement, replacement.fullRange());
    result.appendSlice(*this, {range.end(), length()});
    *this = std::move(result);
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
