#pragma once

#include <platform/Export.h>
#include <platform/text/TextAttributes.h>

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <future>
#include <optional>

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

/// How far two texts agree at either end: neither differs from the other, in characters or attributes, in its first
/// `head` or its last `tail` characters, and the two ends do not overlap in either text.
struct SharedEnds
{
    int head = 0;
    int tail = 0;

    bool operator==(const SharedEnds &) const = default;
};

/// Rich text as a value: a string and the attributes of each of its characters. Copies share their data until one
/// changes. Every range is limited to the text, so none is out of bounds.
///
/// A text remembers what its last few changes left as it was, so that whoever kept an earlier state of it learns what
/// changed without comparing the two.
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
    AttributedText(const AttributedText &) = default;
    AttributedText &operator=(const AttributedText &) = default;
    /// The text moved from is left empty.
    AttributedText(AttributedText &&other) noexcept;
    AttributedText &operator=(AttributedText &&other) noexcept;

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
    /// Takes @p copy, a copy of its string made elsewhere, in place of a string that it shares, so that its next splice
    /// changes it in place; a copy of another length is ignored.
    void adoptCopy(QString copy);

    void addAttributes(const TextAttributes &attributes, TextRange range);
    void removeAttributes(TextAttributeKeys keys, TextRange range);
    /// Calls @p change once for each run in the range, in order.
    void modifyAttributes(TextRange range, const std::function<void(TextAttributes &)> &change);

    /// What this text shares with @p other at either end, as the changes that made one of the two from the other, or
    /// both from a third, tell: for one edit, what lies before and after its range. The texts may share more. None
    /// where neither comes from the other within the last few changes; then only comparing them tells.
    std::optional<SharedEnds> knownSharedEnds(const AttributedText &other) const;

    /// Changes with every change of the text: two texts of the same revision are equal. Only an empty text made by
    /// default, or moved from, has 0.
    quint64 revision() const { return m_revision; }

    bool operator==(const AttributedText &other) const;

private:
    /// A state that this text was changed from, and what the changes since have left as it was.
    struct Ancestor
    {
        quint64 revision = 0;
        SharedEnds shared;
    };
    static constexpr int keptAncestors = 4;

    /// Gives the text a revision of its own, after a change that left its first @p head and last @p tail characters
    /// as they were.
    void noteChange(int head, int tail);

    void append(QStringView string, const TextAttributes &attributes);
    /// Appends @p range to @p runs, as part of the run before it where their attributes are the same.
    static void addRun(QList<Run> &runs, TextRange range, const TextAttributes &attributes);
    void appendSlice(const AttributedText &source, TextRange range);

    QString m_string;
    QList<Run> m_runs;
    /// Two texts of the same revision are equal. Only an empty text made by default, or moved from, has 0.
    quint64 m_revision = 0;
    std::array<Ancestor, keptAncestors> m_ancestors{};
    int m_ancestorCount = 0;
};

/// A replacement of the characters in `range` with `replacement`, as AttributedText::splice() makes it.
struct TextEdit
{
    TextRange range;
    AttributedText replacement;
};

/// A copy of a long text's string made on another thread, with room to grow, for the next edit of the same revision
/// to change in place rather than copy the text inside a keystroke.
class PLATFORM_EXPORT SpareCopy
{
public:
    /// Below this, the copy that an edit makes itself takes little of a keystroke.
    static constexpr int leastLength = 1 << 17;

    /// Starts a copy of @p text's string, if it is long enough to be worth one and there are drawing threads, in place
    /// of any copy before it, which is let go of without waiting for it.
    void prepare(const AttributedText &text);
    /// Gives @p text the copy, if it was made of @p text's revision, and returns the string that it replaced; none
    /// where there was no such copy.
    std::optional<QString> giveTo(AttributedText &text);
    void reset() { m_copy.reset(); }

private:
    struct Copy
    {
        quint64 revision;
        std::future<QString> string;
    };
    std::optional<Copy> m_copy;
};

} // namespace qz
