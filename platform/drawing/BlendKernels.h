#pragma once

#include <QRgb>
#include <QSize>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// The kernels that blend the shades of levels of coverage into premultiplied 32-bit pixels, for the rasteriser's sweep
// and for the runs of rows that the drawing context blends itself: both come out alike, pixel for pixel.

namespace qz {

/// How far ahead the pixels that a stroke goes on to blend are fetched, and how far to each side of where a row's lie
/// now, as a slanted edge moves along from row to row: reading the image is much of what blending costs.
constexpr int prefetchedRows = 3;
constexpr int prefetchedMargin = 8;
constexpr int cacheLine = 64;

/// Asks for the line of the cache at `address`, which is only read. On x86 the instruction is written out: GCC drops
/// a loop whose body only holds `__builtin_prefetch` once the object that the loop keeps its place in is not read
/// afterwards, as `FetchAhead`'s is not, and the stroke's pixels were then read from memory as they were blended.
inline void prefetch(const uchar *address)
{
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*address));
#elif defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

/// `x` with each channel times `a` / 255, rounded as Qt rounds when it blends an image, so that a stroke blended here
/// comes out as the same stroke drawn as an image does.
inline QRgb byteMul(QRgb x, uint a)
{
    constexpr quint64 channels = 0x00ff00ff00ff00ff;
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & channels) * a;
    t = (t + ((t >> 8) & channels) + 0x0080008000800080) >> 8;
    t &= channels;
    return QRgb(t) | QRgb(t >> 24);
}

/// A premultiplied shade over a premultiplied pixel. A transparent shade leaves the pixel as it is, and an opaque one
/// replaces it.
inline QRgb blendedShade(QRgb pixel, QRgb shade)
{
    const uint alpha = qAlpha(shade);
    return alpha == 255 ? shade : shade + byteMul(pixel, 255 - alpha);
}

#if defined(__SSE2__) || defined(_M_X64)
/// Four shades over four pixels, each channel in 16 bits, rounded as `byteMul` rounds: each pixel comes out as
/// `blendedShade` makes it.
inline __m128i blendedShades(__m128i shades, __m128i pixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(0x80);
    // The shade's alpha in both halves of each pixel, then widened to the four channels of each pixel.
    const __m128i alpha = _mm_srli_epi32(shades, 24);
    const __m128i alphas = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i lowAlphas = _mm_sub_epi16(full, _mm_unpacklo_epi32(alphas, alphas));
    const __m128i highAlphas = _mm_sub_epi16(full, _mm_unpackhi_epi32(alphas, alphas));
    const auto times = [&](__m128i channels, __m128i by) {
        const __m128i t = _mm_mullo_epi16(channels, by);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    };
    const __m128i low = times(_mm_unpacklo_epi8(pixels, zero), lowAlphas);
    const __m128i high = times(_mm_unpackhi_epi8(pixels, zero), highAlphas);
    return _mm_add_epi32(shades, _mm_packus_epi16(low, high));
}

/// Four pixels blended with the shades of their levels, the first in the lowest byte of `levels`. Inside a run, four
/// pixels wholly covered by an opaque shade take it as it is, unread.
Q_ALWAYS_INLINE __m128i blendedFour(const QRgb *pixels, quint32 levels, const QRgb *shades, bool isOpaque)
{
    if (levels == 0xffffffff && isOpaque)
        return _mm_set1_epi32(int(shades[255]));
    const __m128i shade = _mm_set_epi32(int(shades[levels >> 24]), int(shades[(levels >> 16) & 255]),
                                        int(shades[(levels >> 8) & 255]), int(shades[levels & 255]));
    return blendedShades(shade, _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels)));
}
#endif

/// Blends four pixels with the shades of their levels, the first in the lowest byte of `levels`.
Q_ALWAYS_INLINE void blendFour(QRgb *pixels, quint32 levels, const QRgb *shades, bool isOpaque)
{
#if defined(__SSE2__) || defined(_M_X64)
    _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), blendedFour(pixels, levels, shades, isOpaque));
#else
    Q_UNUSED(isOpaque);
    for (int i = 0; i < 4; ++i, levels >>= 8)
        pixels[i] = blendedShade(pixels[i], shades[levels & 255]);
#endif
}

/// Blends `count` pixels with one shade, which is what lies between the edges of an outline mostly takes: a few pixels
/// across a thin stroke, or many inside a large shape.
Q_ALWAYS_INLINE void blendSpan(QRgb *pixels, int count, QRgb shade)
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i shadeOfFour = _mm_set1_epi32(int(shade));
    if (qAlpha(shade) == 255) {
        // The last four may overlap those before them, which take the same shade.
        if (count >= 4) {
            for (; i + 4 < count; i += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + i), shadeOfFour);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + count - 4), shadeOfFour);
            return;
        }
        for (; i < count; ++i)
            pixels[i] = shade;
        return;
    }
    for (; i + 4 <= count; i += 4) {
        __m128i *const four = reinterpret_cast<__m128i *>(pixels + i);
        _mm_storeu_si128(four, blendedShades(shadeOfFour, _mm_loadu_si128(four)));
    }
#else
    if (qAlpha(shade) == 255) {
        std::fill_n(pixels, count, shade);
        return;
    }
#endif
    for (; i < count; ++i)
        pixels[i] = blendedShade(pixels[i], shade);
}

/// Blends `count` pixels with the shades of their levels of coverage. A shade of no coverage is transparent, and one
/// of no transparency replaces the pixel, so every pixel is blended alike.
inline void blendShades(QRgb *__restrict pixels, const uchar *__restrict levels, int count,
                        const QRgb *__restrict shades)
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    if (count >= 4) {
        const bool isOpaque = qAlpha(shades[255]) == 255;
        const auto levelsAt = [levels](int at) {
            quint32 four;
            std::memcpy(&four, levels + at, sizeof four);
            return four;
        };
        const auto store = [pixels](int at, __m128i four) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + at), four);
        };
        // A run of a thin stroke is a few pixels long, and those of no coverage at its ends often leave the rest
        // within four.
        const int lastFour = count - 4;
        if (count > 4 && count <= 8) {
            const quint32 first = levelsAt(0), last = levelsAt(lastFour);
            // The pixels past the first four lie in the upper bytes of the last four, and those before the last four
            // in the lower bytes of the first.
            const int outside = 8 * (8 - count);
            if ((last >> outside) == 0) {
                if (first != 0)
                    blendFour(pixels, first, shades, isOpaque);
                return;
            }
            if (quint32(first << outside) == 0) {
                blendFour(pixels + lastFour, last, shades, isOpaque);
                return;
            }
        }
        // The last four are blended first, from the pixels as they are, so that the fours before them may reach
        // into them: those pixels come out the same either way.
        const quint32 lastLevels = levelsAt(lastFour);
        const __m128i last =
            lastLevels != 0 ? blendedFour(pixels + lastFour, lastLevels, shades, isOpaque) : _mm_setzero_si128();
        for (; i < lastFour; i += 4) {
            if (const quint32 four = levelsAt(i); four != 0)
                store(i, blendedFour(pixels + i, four, shades, isOpaque));
        }
        if (lastLevels != 0)
            store(lastFour, last);
        return;
    }
#endif
    for (; i < count; ++i) {
        const uchar level = levels[i];
        if (level == 0)
            continue;
        pixels[i] = blendedShade(pixels[i], shades[level]);
    }
}

/// Fetches the pixels of a row a few below the one being blended, near where this one's lie: a stroke's next rows
/// mostly lie near where this one does, and reading the image is much of what blending costs. Each line of the cache
/// is fetched once, from left to right.
class FetchAhead
{
public:
    /// For the row `row` of an image of `size` whose rows start `bytesPerLine` apart at `pixels`.
    FetchAhead(const uchar *pixels, qsizetype bytesPerLine, QSize size, int row)
        : m_ahead(row + prefetchedRows < size.height() ? pixels + (row + prefetchedRows) * bytesPerLine : nullptr)
        , m_width(size.width())
    {}

    /// Fetches what lies below the pixels from `from` up to `to` of the row, and a margin to each side.
    Q_ALWAYS_INLINE void fetch(int from, int to)
    {
        if (!m_ahead)
            return;
        const quintptr end = quintptr(m_ahead + std::min(to + prefetchedMargin, m_width) * 4);
        const quintptr start = quintptr(m_ahead + std::max(from - prefetchedMargin, 0) * 4);
        for (quintptr cached = std::max(m_fetched, start & ~quintptr(cacheLine - 1)); cached < end;
             cached += cacheLine) {
            prefetch(reinterpret_cast<const uchar *>(cached));
            m_fetched = cached + cacheLine;
        }
    }

private:
    const uchar *m_ahead;
    int m_width;
    quintptr m_fetched = 0;
};

} // namespace qz
