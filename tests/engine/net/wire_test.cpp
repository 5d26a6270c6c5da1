/*
 * Pins the byte layout that PackMessage produces and checks that NetReader undoes it. The integer
 * table goes both ways, from value to bytes and back, while the type test looks at packing alone.
 * The strict test feeds hand-made bytes to a reader and asks Accepted after the read, since
 * leftover bytes show only then.
 */
#include <gmock/gmock.h>

#include "base/error.h"
#include "engine/net/wire_method.h"

namespace tarnex {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Wire, PackedIntegersChangeLengthAtTheirBoundaries) {
    // Two-byte forms count on from 240: 248, 255 is 240 + 256 * 7 + 255 = 2287. After 249 the high
    // byte comes first, after 250 and 251 the low one.
    const std::pair<int, Bytes> cases[] = {
        {0, {0}},
        {240, {240}},
        {241, {241, 1}},
        {2287, {248, 255}},
        {2288, {249, 0, 0}},
        {2288 + 0x0102, {249, 1, 2}},
        {67823, {249, 255, 255}},
        {67824, {250, 0xF0, 0x08, 0x01}},
        {(1 << 24) - 1, {250, 255, 255, 255}},
        {1 << 24, {251, 0, 0, 0, 1}},
        {-1, {251, 255, 255, 255, 255}},
        {-20, {251, 0xEC, 255, 255, 255}},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(PackMessage(value).Bytes(), bytes) << value;
        NetReader reader(bytes);
        int read = 0;
        reader.Read(read);
        EXPECT_EQ(read, value);
        EXPECT_EQ(reader.Remaining(), 0U) << value;
    }
}

TEST(Wire, EachTypeHasItsEncoding) {
    EXPECT_EQ(PackMessage(true, Channel::Unreliable).Bytes(), (Bytes{1, 1, 0, 0, 0}));
    EXPECT_EQ(PackMessage(Vec2(1, -2)).Bytes(), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0}));
    EXPECT_EQ(PackMessage("é", std::string()).Bytes(), (Bytes{2, 0, 0xC3, 0xA9, 0, 0}));
    EXPECT_EQ(PackMessage(std::vector{7, 241}).Bytes(), (Bytes{2, 0, 7, 241, 1}));
    EXPECT_THROW(PackMessage(std::string(32768, 'x')), Failure);
}

TEST(Wire, AStrictReaderRefusesWhatIsNotExactlyItsArguments) {
    const auto accepts = [](const Bytes& bytes, auto value) {
        NetReader reader(bytes);
        reader.BeStrict();
        reader.Read(value);
        return reader.Accepted();
    };
    EXPECT_TRUE(accepts({241, 1}, 0));
    EXPECT_FALSE(accepts({}, 0));
    EXPECT_FALSE(accepts({241}, 0));
    EXPECT_FALSE(accepts({1, 1}, 0));
    EXPECT_FALSE(accepts({255, 0, 0, 0, 0}, 0));
    // These four bytes are a float NaN, 0x7FC00000, low byte first.
    EXPECT_FALSE(accepts({0, 0, 0xC0, 0x7F}, 0.0f));
    EXPECT_FALSE(accepts({3, 0, 'a', 'b'}, std::string()));
    EXPECT_FALSE(accepts({255, 255, 1}, std::vector<int>()));
}

}  // namespace
}  // namespace tarnex
