#include <outside/sundry/QZLayoutManager.h>

#include <cmath>
#include <utility>

namespace qz {
namespace {

/// A width that is worked out from two edges changes in its last digits whenever the box moves.
bool isSameWidth(double a, double b)
{
    return a == b || std::abs(a - b) < 1e-6;
}

/// Compares the two only where the text does not tell what its last changes left as it was.
bool isChanged(const AttributedText &before, const AttributedText &text)
{
    if (const std::optional<SharedEnds> known = text.knownSharedEnds(before))
        return text.length() != before.length() || known->head + known->tail < text.length();
    return text != before;
}

} // namespace

void QZLayoutManager::setUseAllCaps(bool useAllCaps)
{
    if (std::exchange(m_useAllCaps, useAllCaps) != useAllCaps)
        m_cached.reset();
}

TextLayout QZLayoutManager::layout(const AttributedText &text, const TextContainer &container)
{
    const bool isSameContainer = m_cached && isSameWidth(m_cached->container.size.width(), container.size.width())
                                 && m_cached->container.wrapMode == container.wrapMode;
    if (isSameContainer && isChanged(m_cached->text, text)) {
        // An edit: the paragraphs that it left alone keep their layout.
        TextLayout revised = TextLayout::revised(std::move(m_cached->layout), text, m_cached->container, m_useAllCaps);
        m_cached = Cached{text, m_cached->container, std::move(revised)};
    } else if (!isSameContainer) {
        m_cached = Cached{text, container, TextLayout(text, container, m_useAllCaps)};
    }
    return m_cached->layout.withHeight(container.size.height());
}

TextLayout QZLayoutManager::layout(const AttributedText &text, const TextContainer &container,
                                   const AttributedText &base, SharedEnds shared)
{
    const bool isBase = m_cached && m_cached->text.revision() == base.revision() && base.revision() != 0
                        && isSameWidth(m_cached->container.size.width(), container.size.width())
                        && m_cached->container.wrapMode == container.wrapMode;
    if (!isBase)
        return layout(text, container);
    TextLayout revised =
        TextLayout::revised(std::move(m_cached->layout), text, m_cached->container, m_useAllCaps, shared);
    m_cached = Cached{text, m_cached->container, std::move(revised)};
    return m_cached->layout.withHeight(container.size.height());
}

} // namespace qz
