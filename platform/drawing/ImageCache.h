#pragma once

#include <platform/Export.h>

#include <QImage>

#include <list>
#include <optional>
#include <vector>

namespace qz {

/// The images that one object keeps because they are costly to make again, such as a blurred mask or a reduced picture.
///
/// All caches share one budget. When it is spent, the image that was used longest ago goes, whichever cache holds it,
/// so a caller must always be able to make an image again. An empty cache allocates nothing. Main thread only.
class PLATFORM_EXPORT ImageCache
{
public:
    static constexpr qsizetype budgetInBytes = 128 * 1024 * 1024;

    struct Statistics
    {
        qsizetype bytes = 0; ///< Held by all caches now.
        /// Since the process started; stands still while everything is drawn from caches. Putting back an image that
        /// take() gave does not count.
        quint64 insertions = 0;
    };

    /// Keeps at most `capacity` images. Two let a canvas and a thumbnail take turns without evicting each other.
    explicit ImageCache(int capacity = 2);
    ~ImageCache();
    Q_DISABLE_COPY_MOVE(ImageCache)

    /// The image stored under `key`, or a null image.
    QImage find(size_t key);
    /// Stores `image` in place of any under the same key. One that is larger than the whole budget is not kept.
    void insert(size_t key, const QImage &image);
    /// Removes the image stored under `key` and answers it, or a null image. Its owner can then draw into it without a
    /// copy, since nothing else shares it, and insert() it again.
    QImage take(size_t key);
    void clear();

    static Statistics statistics();

private:
    struct Entry
    {
        ImageCache *owner;
        size_t key;
        QImage image;
    };
    using Position = std::list<Entry>::iterator;
    struct Shared;

    static Shared &shared();
    void remove(Position position);

    std::vector<Position> m_entries; ///< Least recently used first.
    size_t m_capacity;
    std::optional<size_t> m_takenKey;
};

} // namespace qz
