#pragma once

#include <QRgb>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace qz {

/// How far ahead the pixels that a stroke goes on to blend are fetched, and how far to each side of where a row's lie
/// now, as a slanted edge moves along from row to row: reading the image is much of what blending costs.
constexpr int prefetchedRows = 3;
constexpr int prefetchedMargin = 8;
constexpr int cacheLine = 64;

inline void prefetch(const uchar *address)
{
#if defined(__GNUC__) || defined(__clang__)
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
#endif

} // namespace qz
