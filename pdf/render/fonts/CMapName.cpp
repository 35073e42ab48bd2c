/*
 * Decides by characters alone, without touching the disk, whether a name may be used as a file
 * name.
 */
#include "pdf/render/fonts/CMapName.h"

namespace Vantrel::QST::CMaps {
namespace {

constexpr bool IsAlphaNumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr bool IsNameCharacter(char c) {
    return IsAlphaNumeric(c) || c == '.' || c == '_' || c == '+' || c == '-';
}

} // namespace

bool IsSafeCMapName(std::string_view name) {
    // The empty test must stay first, since front() on an empty view is undefined.
    if (name.empty() || name.size() > kMaxCMapNameBytes || !IsAlphaNumeric(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!IsNameCharacter(c)) {
            return false;
        }
    }
    return name.find("..") == std::string_view::npos;
}

} // namespace Vantrel::QST::CMaps
