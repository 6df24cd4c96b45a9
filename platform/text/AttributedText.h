#pragma once

#include <platform/Export.h>
#include <platform/text/TextAttributes.h>

#include <QList>
#include <QString>

#include <functional>

namespace qz {

/// A range of UTF-16 code units.
struct TextRange
{
    int location = 0;
    int length = 0;

    int end() const { return location + length; }
    bool isEmpty() const { return length <= 0; }
    /// The part of this range that lies in @p other; of length 0 when there is none.
    PLATFORM_EXPORT TextRange intersected(TextRange other) const;

    bool operator==(const TextRange &) const = default;
};

/// Rich text as a value: a string and the attributes of each of its characters. Copies share their data until one
/// changes. Every range is limited to the text, so none is out of bounds.
class PLATFORM_EXPORT AttributedText
{
public:
    struct Run
    {
        TextRange range;
        TextAttributes attributes;

        bool operator==(const Run &) const = default;
    };

    AttributedText() = default;
    explicit AttributedText(const QString &string, const TextAttributes &attributes = {});

    const QString &string() const { return m_string; }
    int length() const { return int(m_string.size()); }
    bool isEmpty() const { return m_string.isEmpty(); }
    TextRange fullRange() const { return {0, length()}; }

    /// The longest stretches of equal attributes, in order. They cover the text, and none is empty.
    const QList<Run> &runs() const { return m_runs; }
    /// The attributes of the character at or nearest to @p index; none in an empty text.
    const TextAttributes &attributesAt(int index) const;

    void append(const QString &string, const TextAttributes &attributes);
    /// The new characters take the attributes of the first character replaced, or of the one before an insertion.
    void replace(TextRange range, const QString &string);
    /// Replaces the characters in @p range with @p replacement, whose characters keep their own attributes.
    void splice(TextRange range, const AttributedText &replacement);
    /// The characters in @p range, with their attributes.
    AttributedText slice(TextRange range) const;

    void addAttributes(const TextAttributes &attributes, TextRange range);
    void removeAttributes(TextAttributeKeys keys, TextRange range);
    /// Calls @p change once for each run in the range, in order.
    void modifyAttributes(TextRange range, const std::function<void(TextAttributes &)> &change);

    bool operator==(const AttributedText &) const = default;

private:
    void append(QStringView string, const TextAttributes &attributes);
    /// Appends @p range to @p runs, as part of the run before it where their attributes are the same.
    static void addRun(QList<Run> &runs, TextRange range, const TextAttributes &attributes);
    void appendSlice(const AttributedText &source, TextRange range);

    QString m_string;
    QList<Run> m_runs;
};

} // namespace qz
