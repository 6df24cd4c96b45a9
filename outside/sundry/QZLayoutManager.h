#pragma once

#include <outside/sundry/Export.h>
#include <platform/text/TextLayout.h>

namespace qz {

/// Lays text out in its container and keeps the result for as long as text, width and capitals stay the same.
class SUNDRY_EXPORT QZLayoutManager
{
public:
    /// Shows every character as a capital, without changing the text.
    bool useAllCaps() const { return m_useAllCaps; }
    void setUseAllCaps(bool useAllCaps);

    TextContainer &textContainer() { return m_container; }
    const TextContainer &textContainer() const { return m_container; }

    TextLayout layout(const AttributedText &text) { return layout(text, m_container); }
    TextLayout layout(const AttributedText &text, const TextContainer &container);
    /// The same, for @p text that edits made of @p base and that left what @p shared covers at either end as it was:
    /// where @p base is what it laid out last, only the paragraphs between the two ends are laid out again, and the
    /// texts are not compared.
    TextLayout layout(const AttributedText &text, const TextContainer &container, const AttributedText &base,
                      SharedEnds shared);

private:
    struct Cached
    {
        AttributedText text;
        TextContainer container;
        TextLayout layout;
    };

    TextContainer m_container;
    std::optional<Cached> m_cached;
    bool m_useAllCaps = false;
};

} // namespace qz
