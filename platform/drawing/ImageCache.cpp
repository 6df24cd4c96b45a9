/*
 * Keeps the images of all caches in one shared list ordered by use, while each cache holds
 * iterators into it in the same order. A lookup moves its entry to the back of both, where insert
 * and take then expect it. Eviction for the budget starts at the shared front and goes through the
 * entry's owner, so both stay in step.
 */
#include <platform/drawing/ImageCache.h>

#include <algorithm>
#include <utility>

namespace qz {

struct ImageCache::Shared
{
    std::list<Entry> entries; ///< Least recently used first.
    Statistics statistics;
};

ImageCache::Shared &ImageCache::shared()
{
    // Never destroyed: a cache inside a host's static object may outlive every static of this library.
    static auto *const instance = new Shared;
    return *instance;
}

ImageCache::ImageCache(int capacity)
    : m_capacity(size_t(std::max(capacity, 1)))
{}

ImageCache::~ImageCache()
{
    // Shared entries point back to their owner, so none may outlive it.
    clear();
}

QImage ImageCache::find(size_t key)
{
    const auto found = std::ranges::find(m_entries, key, [](Position entry) { return entry->key; });
    if (found == m_entries.end())
        return {};
    std::rotate(found, found + 1, m_entries.end());
    auto &all = shared().entries;
    all.splice(all.end(), all, m_entries.back());
    return m_entries.back()->image;
}

void ImageCache::insert(size_t key, const QImage &image)
{
    auto &[all, statistics] = shared();
    // Each insert uses up the taken key, so only the next one after take() can go uncounted.
    if (std::exchange(m_takenKey, std::nullopt) != key)
        ++statistics.insertions;
    if (!find(key).isNull())
        remove(m_entries.back());
    if (image.isNull() || image.sizeInBytes() > budgetInBytes)
        return;

    if (m_entries.size() == m_capacity)
        remove(m_entries.front());
    // Ends because the image alone fits the budget, and an empty list holds 0 bytes.
    while (statistics.bytes + image.sizeInBytes() > budgetInBytes)
        all.front().owner->remove(all.begin());
    m_entries.push_back(all.insert(all.end(), {this, key, image}));
    statistics.bytes += image.sizeInBytes();
}

QImage ImageCache::take(size_t key)
{
    QImage image = find(key);
    if (!image.isNull()) {
        remove(m_entries.back());
        m_takenKey = key;
    }
    return image;
}

void ImageCache::clear()
{
    while (!m_entries.empty())
        remove(m_entries.back());
}

ImageCache::Statistics ImageCache::statistics()
{
    return shared().statistics;
}

void ImageCache::remove(Position position)
{
    // Must come before the list erase, which invalidates the iterator compared and read here.
    std::erase(m_entries, position);
    shared().statistics.bytes -= position->image.sizeInBytes();
    shared().entries.erase(position);
}

} // namespace qz
