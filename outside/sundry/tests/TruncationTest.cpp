/*
 * The limit counts whole characters, the ellipsis included: "abcdef" cut to 4 in the middle keeps
 * two before it and one after.
 */
#include <outside/sundry/Truncation.h>
#include <testing/Testing.h>

namespace qz {
namespace {

TEST(Truncation, CutsBetweenWholeCharacters)
{
    using enum TruncationPosition;
    EXPECT_EQ(truncated("abcdef", 4, head), "…def");
    EXPECT_EQ(truncated("abcdef", 4, middle), "ab…f");
    EXPECT_EQ(truncated("abcdef", 4, tail), "abc…");
    EXPECT_EQ(truncated("🎵e\u0301🎶", 3, middle), "🎵e\u0301🎶");
    EXPECT_EQ(truncated("🎵abe\u0301", 3, middle), "🎵…e\u0301");
}

} // namespace
} // namespace qz
