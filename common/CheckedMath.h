#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

// Arithmetic on numbers read from files: sums and products that report overflow instead of
// wrapping (or being undefined), and conversions into a narrower field that either fail or
// clamp. A failure is an empty std::optional; nothing here throws. All functions are pure.
namespace Vantrel::Common {

namespace Detail {

template <typename Result, typename A, typename B>
using CheckedResult = std::conditional_t<std::is_void_v<Result>, std::common_type_t<A, B>, Result>;

// 2^digits as a double: the first value above To's range. Exact for every integer type, so
// the comparisons below need no rounding margin.
template <std::integral To> constexpr double PastMaximum() {
    double bound = 1.0;
    for (int i = 0; i < std::numeric_limits<To>::digits; ++i) {
        bound *= 2.0;
    }
    return bound;
}

} // namespace Detail

// a + b computed exactly and stored in Result (by default the common type of a and b); empty
// when the exact sum does not fit, so a negative sum into an unsigned Result fails too.
template <typename Result = void, std::integral A, std::integral B>
[[nodiscard]] constexpr std::optional<Detail::CheckedResult<Result, A, B>>
CheckedAdd(A a, B b) noexcept {
    Detail::CheckedResult<Result, A, B> sum{};
    if (__builtin_add_overflow(a, b, &sum)) {
        return std::nullopt;
    }
    return sum;
}

// a * b, with the same rules as CheckedAdd.
template <typename Result = void, std::integral A, std::integral B>
[[nodiscard]] constexpr std::optional<Detail::CheckedResult<Result, A, B>>
CheckedMul(A a, B b) noexcept {
    Detail::CheckedResult<Result, A, B> product{};
    if (__builtin_mul_overflow(a, b, &product)) {
        return std::nullopt;
    }
    return product;
}

// The integer value in the type To; empty when it lies outside To's range.
template <std::integral To, std::integral From>
[[nodiscard]] constexpr std::optional<To> CheckedNarrow(From value) noexcept {
    if (!std::in_range<To>(value)) {
        return std::nullopt;
    }
    return static_cast<To>(value);
}

// The number with its fraction dropped (towards zero, as a cast does) in the type To; empty
// for NaN, infinities and values whose whole part lies outside To's range. -0.0 gives 0.
template <std::integral To, std::floating_point From>
[[nodiscard]] std::optional<To> CheckedNarrow(From value) noexcept {
    const double whole = std::trunc(static_cast<double>(value));
    constexpr double kLowest = static_cast<double>(std::numeric_limits<To>::min());
    // Written so that NaN fails both comparisons.
    if (!(whole >= kLowest && whole < Detail::PastMaximum<To>())) {
        return std::nullopt;
    }
    return static_cast<To>(whole);
}

// The integer value in the type To, or To's nearest bound when it lies outside.
template <std::integral To, std::integral From>
[[nodiscard]] constexpr To ClampNarrow(From value) noexcept {
    if (std::cmp_less(value, std::numeric_limits<To>::min())) {
        return std::numeric_limits<To>::min();
    }
    if (std::cmp_greater(value, std::numeric_limits<To>::max())) {
        return std::numeric_limits<To>::max();
    }
    return static_cast<To>(value);
}

// The number with its fraction dropped in the type To, or To's nearest bound when it lies
// outside (infinities included); NaN, which has no nearest bound, gives ifNaN.
template <std::integral To, std::floating_point From>
[[nodiscard]] To ClampNarrow(From value, To ifNaN = To{0}) noexcept {
    if (std::isnan(value)) {
        return ifNaN;
    }
    if (const std::optional<To> narrowed = CheckedNarrow<To>(value)) {
        return *narrowed;
    }
    return value < 0 ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
}

} // namespace Vantrel::Common
