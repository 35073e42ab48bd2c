/*
 * Checks the strict readers and the integer writer, including the int32 limits, a locale with a
 * decimal comma and the special form of zero, which must read back as 0.
 */
#include "convert/model/TemplateNumbers.h"

#include <clocale>
#include <gtest/gtest.h>
#include <optional>

namespace Vantrel::QST {

namespace {

TEST(TemplateNumbersTest, ReadTemplateIntegerIsStrict) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // "2147483648" is one past the largest int32 and "1e10" is a valid number but too large, so
    // both give nothing. The smallest value is written as a subtraction because 2147483648 does
    // not fit an int literal.
    const Case cases[] = {
        {"12", 12},
        {" \t12\n", 12},
        {"-5", -5},
        {"+7", 7},
        {"0.000000", 0},
        {"12.7", 12},
        {"-12.7", -12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"1e10", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadTemplateInteger(c.text), c.value);
    }
}

TEST(TemplateNumbersTest, ReadTemplateNumberIgnoresTheLocale) {
    // A decimal comma locale must not change how "12.5" reads (when the system has one).
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
    // If the system lacks this locale the call changes nothing, and the expectations below still
    // hold.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(ReadTemplateNumber("12.5"), 12.5);
    EXPECT_EQ(ReadTemplateNumber("-1e3"), -1000.0);
    EXPECT_EQ(ReadTemplateNumber("12,5"), std::nullopt);
    EXPECT_EQ(ReadTemplateNumber("1e999"), std::nullopt);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TemplateNumbersTest, FormatTemplateIntegerWritesZeroWithSixDecimals) {
    EXPECT_EQ(FormatTemplateInteger(0), "0.000000");
    EXPECT_EQ(FormatTemplateInteger(72), "72");
    EXPECT_EQ(FormatTemplateInteger(-1), "-1");
    EXPECT_EQ(FormatTemplateInteger(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(ReadTemplateInteger(FormatTemplateInteger(0)), 0);
}

} // namespace

} // namespace Vantrel::QST
