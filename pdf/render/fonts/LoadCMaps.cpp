/*
 * Turns a font's Encoding or ToUnicode value into a map object. Both entry points start a fresh
 * walk and hand it to one recursive template, which passes a name to the library and decodes and
 * parses a stream itself. The same walk goes down through the streams that UseCMap refers to, and
 * a failure at a lower level makes the whole result null.
 */
#include "pdf/render/fonts/LoadCMaps.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"

#include <utility>

namespace Vantrel::QST {
namespace {

// The "<<" of a ToUnicode stream's own dictionary syntax would open a nested dictionary in the
// tokeniser and swallow the entries after it; blanking it lets the entries be read as tokens.
void BlankDictionaryOpeners(std::vector<std::uint8_t>& bytes) {
    // Pairs are blanked in place, so the length is unchanged and the single bracket that opens a
    // hex string survives. Comparing i + 1 with the size also covers an empty buffer.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '<' && bytes[i + 1] == '<') {
            bytes[i] = ' ';
            bytes[i + 1] = ' ';
            ++i;
        }
    }
}

template <typename Map>
std::unique_ptr<Map> Load(const S_PDF_Object* value,
                          C_PDF_ObjectResolver& resolver,
                          CMaps::CMapLibrary& library,
                          CMaps::S_CMapWalk& walk) {
    if (value == nullptr || walk.depth > CMaps::BasicCMap::kMaxChainDepth) {
        return nullptr;
    }
    if (value->Is(PdfType::Name)) {
        return library.LoadNamed<Map>(value->Text(), walk);
    }
    // The reference is recorded before it is resolved, so a stream 12 0 whose UseCMap is again 12
    // 0 is refused on the second visit. Direct values are not recorded; the depth test bounds
    // them.
    if (value->Is(PdfType::Reference) &&
        !walk.streams.emplace(value->objectNumber, value->generation).second) {
        return nullptr;
    }
    const CMaps::CMapWalkStep step(walk);
    const std::unique_ptr<S_PDF_Object> stream = resolver.Resolve(value);
    if (!stream->Is(PdfType::Stream)) {
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = resolver.DecodeStream(*stream);
    if (!bytes) {
        return nullptr;
    }
    if constexpr (std::is_same_v<Map, CMaps::ToUnicodeCMap>) {
        BlankDictionaryOpeners(*bytes);
    }
    auto map = std::make_unique<Map>();
    if (!library.ParseText(*map, *bytes, walk)) {
        return nullptr;
    }
    // A used map that cannot be loaded or attached discards the map already parsed.
    if (const S_PDF_Object* use = stream->Lookup("UseCMap")) {
        std::unique_ptr<Map> used = Load<Map>(use, resolver, library, walk);
        if (!used || !map->SetUseCMap(std::move(used))) {
            return nullptr;
        }
    }
    return map;
}

} // namespace

std::unique_ptr<CMaps::EncodingCMap> LoadEncodingCMap(const S_PDF_Object* value,
                                                      C_PDF_ObjectResolver& resolver,
                                                      CMaps::CMapLibrary& library) {
    CMaps::S_CMapWalk walk;
    return Load<CMaps::EncodingCMap>(value, resolver, library, walk);
}

std::unique_ptr<CMaps::ToUnicodeCMap> LoadToUnicodeCMap(const S_PDF_Object* value,
                                                        C_PDF_ObjectResolver& resolver,
                                                        CMaps::CMapLibrary& library) {
    CMaps::S_CMapWalk walk;
    return Load<CMaps::ToUnicodeCMap>(value, resolver, library, walk);
}

} // namespace Vantrel::QST
