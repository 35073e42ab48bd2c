/*
 * Checks overflow-reporting sums and products and the two kinds of narrowing, mostly from tables
 * that sit on both sides of each limit. An empty optional in a table means the call must fail. The
 * narrowing tables hold a second result for the clamping function, so one row shows how both treat
 * the same input. Lines after the loops cover mixes of types that a table with fixed column types
 * cannot express.
 */
#include "common/CheckedMath.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace Vantrel::Common {
namespace {

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sums and products are constant expressions, so the checks also run at compile time.
static_assert(CheckedAdd(kMax64, std::int64_t{1}) == std::nullopt);
// The product is 2^16 * 2^15 = 2^31 = 2147483648, one more than the largest 32-bit signed value.
static_assert(CheckedMul<std::int32_t>(65536, 32768) == std::nullopt);
static_assert(ClampNarrow<std::uint8_t>(-1) == 0);

struct AddCase {
    const char* name;
    std::int64_t a;
    std::int64_t b;
    std::optional<std::int64_t> sum;
};

// The pairs reach a limit exactly and then pass it by one. Operands of opposite sign cannot
// overflow: the largest plus the smallest value is (2^63 - 1) - 2^63 = -1.
constexpr AddCase kAddCases[] = {
    {"Small", 3, 4, 7},
    {"AtMax", kMax64 - 1, 1, kMax64},
    {"PastMax", kMax64, 1, std::nullopt},
    {"MaxPlusMax", kMax64, kMax64, std::nullopt},
    {"AtMin", kMin64 + 1, -1, kMin64},
    {"PastMin", kMin64, -1, std::nullopt},
    {"MaxPlusMin", kMax64, kMin64, -1},
    {"NegativeFirst", -5, 3, -2},
};

TEST(CheckedMathTest, Add) {
    for (const auto& c : kAddCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckedAdd(c.a, c.b), c.sum);
        // Swapping the operands must change nothing, so each row is tested in both orders.
        EXPECT_EQ(CheckedAdd(c.b, c.a), c.sum);
    }
}

// The exact sum is checked against the named result type, whatever the operand types.
TEST(CheckedMathTest, AddIntoNarrowerOrUnsignedResult) {
    EXPECT_EQ(CheckedAdd<std::int32_t>(std::int64_t{kMax32}, 0), kMax32);
    // The sum 2147483648 fits the 64-bit operand type but not the named result, which is the type
    // that counts.
    EXPECT_EQ(CheckedAdd<std::int32_t>(std::int64_t{kMax32}, 1), std::nullopt);
    // Neither operand fits 32 bits, yet the sum -1 does; narrowing the operands before adding
    // would fail here.
    EXPECT_EQ(CheckedAdd<std::int32_t>(kMax64, kMin64), -1);
    // Mixed signs are added by value: -1 + 1 is 0 and fits, while -2 + 1 on the next line is -1
    // and has no unsigned form.
    EXPECT_EQ(CheckedAdd<std::size_t>(std::int64_t{-1}, std::size_t{1}), 0U);
    EXPECT_EQ(CheckedAdd<std::size_t>(std::int64_t{-2}, std::size_t{1}), std::nullopt);
    EXPECT_EQ(CheckedAdd(std::numeric_limits<std::size_t>::max(), std::size_t{1}), std::nullopt);
    // The sum 2^64 - 2 overflows the operands' own signed type but fits the unsigned result.
    EXPECT_EQ(CheckedAdd<std::uint64_t>(kMax64, kMax64), 2 * static_cast<std::uint64_t>(kMax64));
}

struct MulCase {
    const char* name;
    std::int64_t a;
    std::int64_t b;
    std::optional<std::int64_t> product;
};

// PastMax multiplies 2^62 by 2 and gets 2^63, one past the limit. The smallest value times -1
// gives that same 2^63. The square of 2^32 is 2^64, whose low 64 bits are all zero, so a wrapped
// product would look like a plain 0.
constexpr MulCase kMulCases[] = {
    {"Small", 6, 7, 42},
    {"Zero", kMax64, 0, 0},
    {"AtMax", kMax64, 1, kMax64},
    {"PastMax", kMax64 / 2 + 1, 2, std::nullopt},
    {"MinTimesMinusOne", kMin64, -1, std::nullopt},
    {"MinTimesOne", kMin64, 1, kMin64},
    {"TwoNegatives", -3, -4, 12},
    {"SquareOfTwoTo32", std::int64_t{1} << 32, std::int64_t{1} << 32, std::nullopt},
};

TEST(CheckedMathTest, Mul) {
    for (const auto& c : kMulCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckedMul(c.a, c.b), c.product);
        EXPECT_EQ(CheckedMul(c.b, c.a), c.product);
    }
    // The exact product is -3, which an unsigned result cannot hold.
    EXPECT_EQ(CheckedMul<std::size_t>(std::int64_t{-1}, std::int64_t{3}), std::nullopt);
}

// Where narrowed is empty, clamped holds the bound nearest to the value; otherwise the two agree.
struct IntegerNarrowCase {
    const char* name;
    std::int64_t value;
    std::optional<std::int32_t> narrowed;
    std::int32_t clamped;
};

constexpr IntegerNarrowCase kIntegerNarrowCases[] = {
    {"Zero", 0, 0, 0},
    {"Max", kMax32, kMax32, kMax32},
    {"MaxPlusOne", std::int64_t{kMax32} + 1, std::nullopt, kMax32},
    {"Min", kMin32, kMin32, kMin32},
    {"MinMinusOne", std::int64_t{kMin32} - 1, std::nullopt, kMin32},
    {"Int64Max", kMax64, std::nullopt, kMax32},
    {"Int64Min", kMin64, std::nullopt, kMin32},
    {"Negative", -7, -7, -7},
};

TEST(CheckedMathTest, NarrowInteger) {
    for (const auto& c : kIntegerNarrowCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckedNarrow<std::int32_t>(c.value), c.narrowed);
        EXPECT_EQ(ClampNarrow<std::int32_t>(c.value), c.clamped);
    }
    // Signed to unsigned and back: the value, not its bits, must fit.
    EXPECT_EQ(CheckedNarrow<std::uint32_t>(-1), std::nullopt);
    EXPECT_EQ(ClampNarrow<std::uint32_t>(-1), 0U);
    // 2^64 - 1 has the same bits as -1 in a signed 64-bit integer, so a plain cast would turn the
    // largest value into -1. The clamping call below must give the upper bound instead.
    EXPECT_EQ(CheckedNarrow<std::int64_t>(std::numeric_limits<std::uint64_t>::max()), std::nullopt);
    EXPECT_EQ(ClampNarrow<std::int64_t>(std::numeric_limits<std::uint64_t>::max()), kMax64);
    EXPECT_EQ(CheckedNarrow<std::size_t>(kMax64), static_cast<std::size_t>(kMax64));
}

struct DoubleNarrowCase {
    const char* name;
    double value;
    std::optional<std::int32_t> narrowed;
    std::int32_t clamped;
};

// The range is tested after the fraction is dropped: 2147483647.75 becomes 2147483647 and fits,
// while 2147483648.0 does not. At the lower end -2147483648.75 still fits and -2147483649.0 fails.
// NaN fails to narrow and clamps to the default of 0.
const DoubleNarrowCase kDoubleNarrowCases[] = {
    {"Zero", 0.0, 0, 0},
    {"NegativeZero", -0.0, 0, 0},
    {"FractionTowardsZero", 2.9, 2, 2},
    {"NegativeFractionTowardsZero", -2.9, -2, -2},
    {"Max", 2147483647.0, kMax32, kMax32},
    {"MaxWithFraction", 2147483647.75, kMax32, kMax32},
    {"MaxPlusOne", 2147483648.0, std::nullopt, kMax32},
    {"Min", -2147483648.0, kMin32, kMin32},
    {"MinWithFraction", -2147483648.75, kMin32, kMin32},
    {"MinMinusOne", -2147483649.0, std::nullopt, kMin32},
    {"Huge", 1e300, std::nullopt, kMax32},
    {"HugeNegative", -1e300, std::nullopt, kMin32},
    {"TextRenderMode1e20", 1e20, std::nullopt, kMax32},
    {"Infinity", kInf, std::nullopt, kMax32},
    {"NegativeInfinity", -kInf, std::nullopt, kMin32},
    {"NaN", kNaN, std::nullopt, 0},
    {"Denormal", std::numeric_limits<double>::denorm_min(), 0, 0},
};

TEST(CheckedMathTest, NarrowDouble) {
    for (const auto& c : kDoubleNarrowCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckedNarrow<std::int32_t>(c.value), c.narrowed);
        EXPECT_EQ(ClampNarrow<std::int32_t>(c.value), c.clamped);
    }
    // The second argument replaces the default result for NaN.
    EXPECT_EQ(ClampNarrow<std::int32_t>(kNaN, -1), -1);
    // A float cannot hold 2^31 - 1: it rounds to 2^31, one past the range.
    EXPECT_EQ(CheckedNarrow<std::int32_t>(2147483647.0F), std::nullopt);
    // -2^31 is a power of two, which a float holds exactly, so the lower bound survives where the
    // upper one did not.
    EXPECT_EQ(CheckedNarrow<std::int32_t>(-2147483648.0F), kMin32);
}

// The bounds of the widest types are not all doubles: 2^63 is the first value past int64_t and
// 2^64 the first past uint64_t, and both must fail rather than wrap.
TEST(CheckedMathTest, NarrowDoubleAtSixtyFourBits) {
    EXPECT_EQ(CheckedNarrow<std::int64_t>(9223372036854775808.0), std::nullopt);
    // This is 2^63 - 1024, the largest double below 2^63, because doubles of this size lie 1024
    // apart.
    EXPECT_EQ(CheckedNarrow<std::int64_t>(9223372036854774784.0), 9223372036854774784);
    EXPECT_EQ(CheckedNarrow<std::int64_t>(-9223372036854775808.0), kMin64);
    EXPECT_EQ(ClampNarrow<std::int64_t>(1e300), kMax64);
    EXPECT_EQ(CheckedNarrow<std::uint64_t>(18446744073709551616.0), std::nullopt);
    EXPECT_EQ(CheckedNarrow<std::uint64_t>(-1.0), std::nullopt);
    // Truncation gives -0.0, which is not less than 0, so the result is 0; -1.0 on the line above
    // stays below the range.
    EXPECT_EQ(CheckedNarrow<std::uint64_t>(-0.5), 0U);
    EXPECT_EQ(ClampNarrow<std::uint64_t>(-1e300), 0U);
    EXPECT_EQ(ClampNarrow<std::uint8_t>(300.0), 255);
}

} // namespace
} // namespace Vantrel::Common
