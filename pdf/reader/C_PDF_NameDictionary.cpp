/*
 * Resolves the Names value once, then builds a name tree for destinations and another for embedded
 * files from it. Each tree is walked once during construction: the first fills a hash index, the
 * second a list of file records. Later lookups use only those results and need no resolver.
 */
#include "pdf/reader/C_PDF_NameDictionary.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/PdfTextString.h"
#include "pdf/reader/S_PDF_Limits.h"

#include <algorithm>

namespace Vantrel::QST {
namespace {

// Keys compare as zero-terminated texts, as they always have: bytes after a zero do not count.
std::string KeyText(std::span<const std::uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return {bytes.begin(), end};
}

} // namespace

C_PDF_NameDictionary::C_PDF_NameDictionary(const S_PDF_Object* namesValue,
                                           C_PDF_ObjectResolver& resolver,
                                           const S_PDF_Limits& limits) {
    if (namesValue == nullptr) {
        return;
    }
    auto resolved = resolver.Resolve(namesValue);
    if (!resolved->Is(PdfType::Dictionary)) {
        return;
    }
    // Stored before the trees are built, since ReadEmbeddedFiles looks up its root through this
    // member.
    names = std::move(resolved);
    destsTree = S_PDF_NameTreeNode::Build(names->Lookup("Dests"), resolver, limits);
    IndexDestinations();
    ReadEmbeddedFiles(resolver, limits);
}

C_PDF_NameDictionary::~C_PDF_NameDictionary() = default;

void C_PDF_NameDictionary::IndexDestinations() {
    if (!destsTree) {
        return;
    }
    destsTree->ForEachPair([this](const S_PDF_Object& key, const S_PDF_Object* value) {
        // try_emplace keeps the value already present, so the first of several equal keys wins.
        // The index holds bare pointers, so destsTree must live as long as it does.
        destsIndex.try_emplace(KeyText(key.Payload()), value);
        return true;
    });
}

void C_PDF_NameDictionary::ReadEmbeddedFiles(C_PDF_ObjectResolver& resolver,
                                             const S_PDF_Limits& limits) {
    embeddedTree = S_PDF_NameTreeNode::Build(names->Lookup("EmbeddedFiles"), resolver, limits);
    if (!embeddedTree) {
        return;
    }
    embeddedTree->ForEachPair([&](const S_PDF_Object& key, const S_PDF_Object* value) {
        S_PDF_EmbeddedFileEntry entry = S_PDF_EmbeddedFileEntry::Read(value, resolver);
        // The record's name comes from the tree key, not from the file specification, which may
        // give another one.
        entry.name = DecodePdfTextString(key.Payload());
        files.push_back(std::move(entry));
        return true;
    });
}

const S_PDF_Object*
C_PDF_NameDictionary::FindDestination(std::span<const std::uint8_t> name) const {
    // The name is cut at a zero byte just as the stored keys were; both sides must use KeyText or
    // equal names would miss each other.
    const auto found = destsIndex.find(KeyText(name));
    return found == destsIndex.end() ? nullptr : found->second;
}

std::vector<std::u16string> C_PDF_NameDictionary::EmbeddedFileNames() const {
    std::vector<std::u16string> result;
    result.reserve(files.size());
    for (const auto& file : files) {
        result.push_back(file.name);
    }
    return result;
}

} // namespace Vantrel::QST
