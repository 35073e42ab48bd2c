#include "common/TextHelpers.h"

#include <array>

namespace Vantrel::Common {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five undefined bytes.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

std::u16string AnsiToWideAlloc(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (const char c : ansi) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || byte > 0x9F) {
            out.push_back(static_cast<char16_t>(byte));
            continue;
        }
        const char16_t mapped = kCp1252High[byte - 0x80];
        out.push_back(mapped != 0 ? mapped : u'\uFFFD');
    }
    return out;
}

} // namespace Vantrel::Common
