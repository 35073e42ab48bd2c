/*
 * A bit per code decides whether its slot counts; Find tests it before touching the array, which
 * does not exist until the first Add.
 */
#include "pdf/render/fonts/S_NameUnicodeCache.h"

#include <utility>

namespace Vantrel::QST {

const S_NameUnicodeCache::Entry* S_NameUnicodeCache::Find(std::uint8_t code) const {
    return known[code] ? &(*entries)[code] : nullptr;
}

const S_NameUnicodeCache::Entry& S_NameUnicodeCache::Add(std::uint8_t code, Entry entry) {
    if (!entries) {
        entries = std::make_unique<std::array<Entry, 256>>();
    }
    (*entries)[code] = std::move(entry);
    known.set(code);
    return (*entries)[code];
}

} // namespace Vantrel::QST
