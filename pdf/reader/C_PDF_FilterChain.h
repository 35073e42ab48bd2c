#pragma once

#include "pdf/reader/C_PDF_DecodeBuffers.h"
#include "pdf/reader/DecodeStatus.h"
#include "pdf/reader/PopplerBridge.h"
#include "pdf/reader/S_PDF_DecodeContext.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// Runs a stream's bytes through the filters its dictionary names and gives back the decoded
// bytes. Filter may be a name or an array of names (an empty array or null means no filter);
// names match exactly, full or abbreviated (FlateDecode/Fl, LZWDecode/LZW, DCTDecode/DCT,
// ASCII85Decode/A85, RunLengthDecode/RL, CCITTFaxDecode/CCF, JBIG2Decode, JPXDecode,
// ASCIIHexDecode/AHx). DecodeParms pairs with the filters: one dictionary for a single filter
// (or for a one-element array), an array of dictionaries or nulls for an array; for a single
// filter "DecodeParams" stands in when DecodeParms is absent. Predictors are undone after Flate
// and LZW. Filter names, parameter dictionaries and their values, and JBIG2Globals may be
// indirect references: they are resolved through the resolver given at construction.
//
// Damage is repaired, not fatal: a decoder that meets damaged data keeps what it decoded before
// it (counted in the context's damagedStreamCount). A stream fails (nullopt) when a filter is
// unknown (reported once per document, messages 3 to 6, with the filter's name), when a filter
// decodes nothing usable (Flate with a bad header, a JPEG without a single sample), when the
// stream names more filters than the limits allow, when Filter is neither name, array nor null,
// or when one step's output would pass the per-stream cap on decoded bytes.
//
// The chain borrows the limits, the document's decode context and the work buffers; none of
// them may be used by another decode while Decode runs. Throws only std::bad_alloc; resolver
// failures (C_PDF_Exception) are taken as a missing value.
class C_PDF_FilterChain {
  public:
    // Resolves an indirect reference (type Reference) to a node the caller then owns, or null
    // when the object cannot be read. A stream must come back with its stored bytes decrypted
    // (JBIG2Globals are read through it).
    using Resolver = std::function<std::unique_ptr<S_PDF_Object>(const S_PDF_Object& reference)>;

    C_PDF_FilterChain(const S_PDF_Limits& limits,
                      S_PDF_DecodeContext& context,
                      C_PDF_DecodeBuffers& buffers,
                      Resolver resolver);

    // Decodes a stream node (type Stream): its dictionary entries and its stored bytes, which
    // the caller has already decrypted. Gives the decoded bytes (possibly none) or nullopt.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> Decode(const S_PDF_Object& stream);

    // Decodes bytes that are not a file stream (inline-image data) with the given Filter and
    // DecodeParms values (either may be null).
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    Decode(std::span<const std::uint8_t> data,
           const S_PDF_Object* filter,
           const S_PDF_Object* decodeParms);

  private:
    struct Step;
    class Held;

    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    DecodeWith(std::span<const std::uint8_t> data,
               const S_PDF_Object* filter,
               const S_PDF_Object* decodeParms,
               const S_PDF_Object* singleFilterParms,
               const S_PDF_Object* streamDict);
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    RunSteps(std::span<const std::uint8_t> data,
             const std::vector<Step>& steps,
             bool singleName,
             const S_PDF_Object* streamDict);
    [[nodiscard]] DecodeStatus RunStep(const Step& step,
                                       std::span<const std::uint8_t> input,
                                       std::vector<std::uint8_t>& output,
                                       const S_PDF_Object* streamDict);
    [[nodiscard]] S_PDF_JpxParams JpxParamsOf(const S_PDF_Object* streamDict) const;
    [[nodiscard]] S_PDF_CcittParams CcittParamsOf(const S_PDF_Object* params) const;
    [[nodiscard]] std::vector<std::uint8_t> Jbig2Globals(const S_PDF_Object* params);
    void ReportUnknown(std::uint32_t messageNumber, std::string_view name);

    [[nodiscard]] Held Resolved(const S_PDF_Object* node) const;
    [[nodiscard]] std::optional<std::int64_t> ReadInteger(const S_PDF_Object* dict,
                                                          std::string_view key) const;
    [[nodiscard]] std::optional<bool> ReadBoolean(const S_PDF_Object* dict,
                                                  std::string_view key) const;

    const S_PDF_Limits& limits;
    S_PDF_DecodeContext& context;
    C_PDF_DecodeBuffers& buffers;
    Resolver resolver;
    // JBIG2Globals are decoded by a nested chain; it must not look for globals of its own.
    bool readsJbig2Globals = true;
};

} // namespace Vantrel::QST
