/*
 * Turns names into the form they are compared in and cuts key paths into components. Folding works
 * on single UTF-16 units and keeps the length; units outside the listed ranges, surrogates
 * included, pass unchanged. The split parts are views into the caller's path, which must outlive
 * them.
 */
#include "platform/registry/KeyName.h"

#include "platform/registry/Registry.h"

namespace Vantrel::Platform {
namespace {

char16_t FoldUnit(char16_t c) {
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) { // Latin-1 capitals, the multiplication sign aside
        return static_cast<char16_t>(c + 0x20);
    }
    // Here each capital sits just before its small letter: 0x100 becomes 0x101. 0x130 is left out
    // because its small letter is not 0x131.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0 && c != 0x130) { // Latin Extended-A, even = capital
        return static_cast<char16_t>(c + 1);
    }
    // 0x138 is a small letter without a capital, so from 0x139 the capitals are odd; 0x149 shifts
    // them back to even.
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) {
        return static_cast<char16_t>(c + 1);
    }
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) {
        return static_cast<char16_t>(c + 1);
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) {
        return static_cast<char16_t>(c + 1);
    }
    // 0x3A2 is an unassigned gap in the Greek capitals.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) { // Greek capitals
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= 0x400 && c <= 0x40F) { // Cyrillic capitals with marks
        return static_cast<char16_t>(c + 0x50);
    }
    if (c >= 0x410 && c <= 0x42F) { // basic Cyrillic capitals
        return static_cast<char16_t>(c + 0x20);
    }
    return c;
}

} // namespace

std::u16string FoldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        c = FoldUnit(c);
    }
    return folded;
}

std::optional<std::vector<std::u16string_view>> SplitKeyPath(std::u16string_view path) {
    // Without this check the lone separator would be stripped to an empty path, which names the
    // parent itself.
    if (path == u"\\") {
        return std::nullopt;
    }
    if (!path.empty() && path.back() == u'\\') {
        path.remove_suffix(1);
    }
    std::vector<std::u16string_view> parts;
    while (!path.empty()) {
        const std::size_t cut = path.find(u'\\');
        const std::u16string_view part = path.substr(0, cut);
        // The depth is tested before the push, so 512 components pass and a 513th fails.
        if (part.empty() || part.size() > kMaxKeyNameChars || parts.size() >= kMaxKeyDepth) {
            return std::nullopt;
        }
        parts.push_back(part);
        if (cut == std::u16string_view::npos) {
            break;
        }
        path.remove_prefix(cut + 1);
        if (path.empty()) {
            return std::nullopt; // "a\\" arrives here as "a\" after the one trailing '\' went
        }
    }
    return parts;
}

} // namespace Vantrel::Platform
