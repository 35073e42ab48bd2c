// Reads arbitrary bytes as CMap resource text, both as a Type0 font's encoding CMap and as a
// font's ToUnicode CMap (the text of an embedded Encoding or ToUnicode stream), then decodes the
// same bytes as a run of character codes through each map, as text showing does: code lengths,
// CIDs, and the Unicode text of every code, with the usecmap chain of the built-in maps.
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/fonts/EncodingCMap.h"
#include "pdf/render/fonts/ToUnicodeCMap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

// Codes looked up per map: enough to reach every kind of entry of a small map.
constexpr std::size_t kMaxCodeBytesShown = 4096;

template <typename Map, typename Result>
std::size_t ShowCodes(const Map& map, std::span<const std::uint8_t> codes, Result& result) {
    std::size_t found = 0;
    while (!codes.empty()) {
        std::size_t length = 0;
        if (map.Lookup(codes, length, result)) {
            ++found;
        }
        // A code no range knows takes one byte, as the text shower steps over it.
        const std::size_t step = std::clamp<std::size_t>(length, 1, codes.size());
        codes = codes.subspan(step);
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Vantrel::QST;
    const std::span<const std::uint8_t> text(data, size);
    const std::span<const std::uint8_t> codes = text.first(std::min(size, kMaxCodeBytesShown));
    const S_PDF_Limits limits;

    CMaps::EncodingCMap encoding;
    if (encoding.Parse(text, limits)) {
        std::uint32_t cid = 0;
        (void)ShowCodes(encoding, codes, cid);
        (void)encoding.ChainDepth();
    }
    CMaps::ToUnicodeCMap toUnicode;
    if (toUnicode.Parse(text, limits)) {
        std::u16string unicode;
        (void)ShowCodes(toUnicode, codes, unicode);
    }
    return 0;
}
