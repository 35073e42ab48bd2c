/*
 * Decides whether an archive entry name is acceptable. The name is cut at each "/" and every
 * component must pass on its own, so one bad component refuses the whole name. The checks look
 * only at the bytes of the name and never touch the file system.
 */
#include "platform/zip/EntryName.h"

#include <array>
#include <cstddef>

namespace Vantrel::Platform::Zip {

namespace {

constexpr std::size_t kMaxNameBytes = 65535;

// Folds ASCII letters alone, independent of the locale; other bytes pass through unchanged.
constexpr char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsCaseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Windows reserves these names with any extension ("nul.txt" too).
bool IsDeviceName(std::string_view component) {
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    // The stem ends at the first dot, so "nul.tar.gz" is tested as "nul". Without a dot, find
    // gives npos and the whole component is the stem.
    const std::string_view stem = component.substr(0, component.find('.'));
    for (const std::string_view device : kPlain) {
        if (EqualsCaseless(stem, device)) {
            return true;
        }
    }
    // The length test comes first and keeps stem[3] in range. "COM1" to "COM9" match, while
    // "COM10" is too long and passes.
    return stem.size() == 4 &&
           (EqualsCaseless(stem.substr(0, 3), "COM") || EqualsCaseless(stem.substr(0, 3), "LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

bool IsSafeComponent(std::string_view component) {
    if (component.empty() || component == "." || component == "..") {
        return false;
    }
    for (const char c : component) {
        // The cast keeps UTF-8 bytes from 0x80 up out of the control range where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\' || c == ':') {
            return false;
        }
    }
    return !IsDeviceName(component);
}

} // namespace

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view component = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsSafeComponent(component)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        // For "a/" this gives start 2, the length of the name, so the next component is empty and
        // the name is refused. The start never passes the length, which keeps substr from
        // throwing.
        start = slash + 1;
    }
}

} // namespace Vantrel::Platform::Zip
