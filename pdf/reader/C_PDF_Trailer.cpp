/*
 * Finds where cross-reference reading starts and gathers the document's trailer keys. The
 * constructor searches the raw bytes for the last "startxref"; the cross-reference reader then
 * calls Merge for each section it meets. The first value merged for a key stays, so callers must
 * merge the newest section first. SetRoot only fills a gap left after merging.
 */
#include "pdf/reader/C_PDF_Trailer.h"

#include "pdf/reader/PdfCharClass.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace Vantrel::QST {

namespace {

constexpr std::string_view kStartXref = "startxref";

// Keys that belong to one section or one cross-reference stream, not to the document.
constexpr std::array<std::string_view, 9> kSectionKeys = {
    "Prev", "XRefStm", "Type", "W", "Index", "Length", "Filter", "DecodeParms", "DecodeParams"};

bool IsSectionKey(std::string_view key) {
    return std::find(kSectionKeys.begin(), kSectionKeys.end(), key) != kSectionKeys.end();
}

} // namespace

C_PDF_Trailer::C_PDF_Trailer(std::span<const std::uint8_t> file) {
    dictionary.type = PdfType::Dictionary;
    // The last match counts, because an incremental save appends a new section and a new
    // "startxref" to the end of the file.
    const auto found =
        std::find_end(file.begin(), file.end(), kStartXref.begin(), kStartXref.end());
    if (found == file.end()) {
        return;
    }
    // Set before the number is read, so the keyword's position is known even when no usable offset
    // follows.
    startXrefKeyword = found - file.begin();
    auto at = found + static_cast<long>(kStartXref.size());
    while (at != file.end() && PdfCharClass::IsWhite(*at)) {
        ++at;
    }
    auto digitsEnd = at;
    while (digitsEnd != file.end() && PdfCharClass::IsDigit(*digitsEnd)) {
        ++digitsEnd;
    }
    std::int64_t offset = -1;
    const char* begin = reinterpret_cast<const char*>(&*file.begin()) + (at - file.begin());
    const char* end = begin + (digitsEnd - at);
    // A number too large for 64 bits makes from_chars fail, and startXref stays -1, just as when
    // no digits follow.
    if (digitsEnd != at && std::from_chars(begin, end, offset).ec == std::errc{}) {
        startXref = offset;
    }
}

void C_PDF_Trailer::Merge(const S_PDF_Object& other) {
    // The tail points at the empty link where the next entry goes, so appending needs no new walk
    // through the list.
    std::unique_ptr<S_PDF_DictEntry>* tail = &dictionary.entries;
    while (*tail) {
        tail = &(*tail)->next;
    }
    for (const S_PDF_DictEntry* entry = other.entries.get(); entry; entry = entry->next.get()) {
        if (!entry->key || !entry->value) {
            continue;
        }
        const std::string_view key = entry->key->Text();
        // The lookup also sees entries added by this same call, so of two equal keys in one
        // dictionary the first is kept.
        if (IsSectionKey(key) || dictionary.Lookup(key) != nullptr) {
            continue;
        }
        *tail = std::make_unique<S_PDF_DictEntry>();
        (*tail)->key = entry->key->CloneValue();
        (*tail)->value = entry->value->CloneValue();
        tail = &(*tail)->next;
    }
}

void C_PDF_Trailer::SetRoot(std::int32_t objectNumber, std::int32_t generation) {
    if (Root() != nullptr) {
        return;
    }
    // The reference carries its number both as text and in objectNumber, with the generation
    // beside it.
    auto reference =
        std::make_unique<S_PDF_Object>(PdfType::Reference, std::to_string(objectNumber));
    reference->objectNumber = objectNumber;
    reference->generation = generation;
    dictionary.AppendEntry(std::make_unique<S_PDF_Object>(PdfType::Name, "Root"),
                           std::move(reference));
}

} // namespace Vantrel::QST
