#include "platform/text/AnsiCodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <iconv.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Vantrel::Platform {
namespace {

constexpr const char* kAnsiName = "WINDOWS-1252";
constexpr const char* kUtf16Name = "UTF-16LE";

struct IconvClose {
    void operator()(iconv_t cd) const noexcept { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

Converter OpenConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("no iconv converter from ") + from + " to " + to);
    }
    return Converter(cd);
}

// glibc leaves these bytes undefined; we pass them through as the C1 control of the same
// number, in both directions, so files written elsewhere with them read back unchanged.
bool IsUndefinedAnsiByte(unsigned value) {
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// Handles input that iconv refused at the start of `rest`: appends the replacement output and
// returns how many input bytes it stands for (at least one, so every call makes progress).
using Fallback = std::function<std::size_t(std::string_view rest, std::string& out)>;

std::string Convert(const char* to, const char* from, std::string input, const Fallback& fallback) {
    const Converter cd = OpenConverter(to, from);
    std::string out;
    char chunk[1024];
    char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        if (rc != static_cast<std::size_t>(-1) || error == E2BIG) {
            continue;
        }
        const std::size_t used = std::min(inLeft, fallback({in, inLeft}, out));
        in += used;
        inLeft -= used;
    }
    return out;
}

std::size_t DecodeFallback(std::string_view rest, std::string& out) {
    out.push_back(rest[0]);
    out.push_back('\0');
    return 1;
}

char16_t UnitAt(std::string_view bytes, std::size_t index) {
    const auto low = static_cast<unsigned char>(bytes[2 * index]);
    const auto high = static_cast<unsigned char>(bytes[2 * index + 1]);
    return static_cast<char16_t>(low | (high << 8));
}

std::size_t EncodeFallback(std::string_view rest, std::string& out) {
    if (rest.size() < 2) {
        out.push_back('?');
        return rest.size();
    }
    const char16_t unit = UnitAt(rest, 0);
    if (IsUndefinedAnsiByte(unit)) {
        out.push_back(static_cast<char>(unit));
        return 2;
    }
    out.push_back('?');
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && rest.size() >= 4 &&
                      UnitAt(rest, 1) >= 0xDC00 && UnitAt(rest, 1) <= 0xDFFF;
    return pair ? 4 : 2;
}

// Both encodings agree on the ASCII range, where the converter (and loading its modules on
// first use) can be passed by.
template <typename Unit> bool IsAscii(std::basic_string_view<Unit> text) {
    return std::all_of(text.begin(), text.end(),
                       [](Unit unit) { return static_cast<std::uint32_t>(unit) < 0x80; });
}

} // namespace

std::u16string AnsiToUtf16(std::string_view bytes) {
    if (IsAscii(bytes)) {
        return {bytes.begin(), bytes.end()};
    }
    const std::string wide = Convert(kUtf16Name, kAnsiName, std::string(bytes), DecodeFallback);
    std::u16string out;
    out.reserve(wide.size() / 2);
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2) {
        out.push_back(UnitAt(wide, i / 2));
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
    if (IsAscii(text)) {
        return {text.begin(), text.end()};
    }
    std::string wide;
    wide.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        wide.push_back(static_cast<char>(unit & 0xFF));
        wide.push_back(static_cast<char>(unit >> 8));
    }
    return Convert(kAnsiName, kUtf16Name, std::move(wide), EncodeFallback);
}

} // namespace Vantrel::Platform
