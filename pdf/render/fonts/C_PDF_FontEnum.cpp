/*
 * Filters a list of installed faces into the table that base-font mapping matches by words. The
 * list constructor fills it at once, while the catalog constructor only remembers the catalog and
 * the first question leads through Read to ReadCatalog. Both ways end in Fill, so they give the
 * same table. DisableFace also reads first, because a later read would replace the entries and
 * lose its change.
 */
#include "pdf/render/fonts/C_PDF_FontEnum.h"

#include "platform/fonts/FaceSubstitute.h"

#include <algorithm>
#include <unordered_set>

namespace Vantrel::QST {

C_PDF_FontEnum::C_PDF_FontEnum(std::span<const Platform::Fonts::InstalledFace> faces) {
    Fill(faces, entries, arialUnicodeInstalled);
}

C_PDF_FontEnum::C_PDF_FontEnum(const Platform::Fonts::FontCatalog& catalog) : unread(&catalog) {}

void C_PDF_FontEnum::ReadCatalog() const {
    // Filled aside and taken whole, so a read that throws leaves the table unread.
    std::vector<C_PDF_FontNameElement> filled;
    bool arialUnicode = false;
    Fill(unread->Faces(), filled, arialUnicode);
    entries = std::move(filled);
    arialUnicodeInstalled = arialUnicode;
    unread = nullptr;
}

void C_PDF_FontEnum::Fill(std::span<const Platform::Fonts::InstalledFace> faces,
                          std::vector<C_PDF_FontNameElement>& entries,
                          bool& arialUnicodeInstalled) {
    std::unordered_set<std::u16string> seen;
    for (const auto& face : faces) {
        const auto fullName = Platform::Fonts::BoundFaceName(face.fullName);
        // Asked before the filter, so a face dropped for its format or for a full table still sets
        // the flag.
        arialUnicodeInstalled = arialUnicodeInstalled || fullName == u"Arial Unicode MS";
        // Only outline faces the renderer can open by name; a face named Symbol is the one
        // exception, kept whatever its format, since the symbol fonts are drawn and decoded by that
        // name.
        if ((!face.IsSfnt() && fullName != u"Symbol") || fullName.empty() ||
            entries.size() >= kMaxEntries) {
            continue;
        }
        // Names are compared after BoundFaceName, so long names that it makes equal count as one
        // face, and the first one wins.
        if (!seen.insert(fullName).second) {
            continue;
        }
        entries.push_back({fullName, Platform::Fonts::BoundFaceName(face.familyName),
                           SplitWords(fullName), false});
    }
    for (std::u16string_view name :
         {u"Symbol", u"Wingdings", u"Wingdings 2", u"Wingdings 3", u"ZapfDingbats"}) {
        Disable(entries, name);
    }
}

void C_PDF_FontEnum::DisableFace(C_PDF_FontEnum& table, std::u16string_view fullName) {
    table.Read();
    Disable(table.entries, fullName);
}

void C_PDF_FontEnum::Disable(std::vector<C_PDF_FontNameElement>& entries,
                             std::u16string_view fullName) {
    for (auto& entry : entries) {
        if (entry.fullName != fullName) {
            continue;
        }
        // The entry keeps its place, its faceName and its number of words; only the text that
        // could match is overwritten.
        entry.fullName = kDisabledFullName;
        std::fill(entry.words.begin(), entry.words.end(), std::u16string(kDisabledWord));
        entry.disabled = true;
    }
}

std::vector<std::u16string> C_PDF_FontEnum::SplitWords(std::u16string_view fullName) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : fullName) {
        if (words.size() >= kMaxWords) {
            return words;
        }
        if (c == u' ' && !word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is emptied before the next word
            // starts.
            word.clear();
            continue;
        }
        word.push_back(c);
    }
    if (!word.empty() && words.size() < kMaxWords) {
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace Vantrel::QST
