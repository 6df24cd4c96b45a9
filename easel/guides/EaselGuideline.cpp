/*
 * Compares guides field by field without tolerance, and derives identities for guides that no
 * element produced from one shared base.
 */
#include <easel/guides/EaselGuideline.h>
#include <platform/Rect.h>

#include <atomic>

namespace qz {
namespace {

bool areEqual(const std::optional<QRectF> &a, const std::optional<QRectF> &b)
{
    // An absent rectangle equals only another absent one, never an empty rectangle.
    return a && b ? exactlyEqual(*a, *b) : !a && !b;
}

} // namespace

bool EaselGuidelineType::operator==(const EaselGuidelineType &other) const
{
    return kind == other.kind && areEqual(leading, other.leading) && areEqual(trailing, other.trailing);
}

bool EaselGuideline::operator==(const EaselGuideline &other) const
{
    return type == other.type && location == other.location && exactlyEqual(elementRect, other.elementRect)
           && elementUUID == other.elementUUID;
}

QUuid anonymousGuidelineIdentity()
{
    // A drag makes these by the hundred, so they count up from one random identity.
    static const QUuid base = QUuid::createUuid();
    static std::atomic<quint64> counter = 0;
    const quint64 serial = ++counter;
    QUuid identity = base;
    // Different serials flip different bits, so results differ until 48 bits run out: serial
    // 0x100000002 flips data1 by 2 and data2 by 1.
    identity.data1 ^= quint32(serial);
    identity.data2 ^= quint16(serial >> 32);
    return identity;
}

} // namespace qz
