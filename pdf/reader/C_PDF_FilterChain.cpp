/*
 * Turns the encoded bytes of a PDF stream into decoded bytes by running its filters one after
 * another. Both Decode overloads lead to DecodeWith, which resolves the filter and parameter
 * entries into a list of steps; RunSteps then hands each step's output to the next, while RunStep
 * picks the decoder and undoes a predictor. Values reached through references are owned by Held
 * objects that must outlive the steps pointing at them. A failed step, an unknown filter or a
 * malformed filter entry gives nullopt, whereas damaged data still gives a result and is counted
 * in the context.
 */
#include "pdf/reader/C_PDF_FilterChain.h"

#include "common/MessageReporting.h"
#include "pdf/reader/ApplyPredictor.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/DecodeAsciiHex.h"
#include "pdf/reader/DecodeFlate.h"
#include "pdf/reader/DecodeRunLength.h"
#include "pdf/reader/PopplerBridge.h"

#include <array>
#include <cmath>
#include <string>

namespace Vantrel::QST {

namespace {

enum class FilterKind { Flate, Lzw, Dct, Ascii85, RunLength, Ccitt, Jbig2, Jpx, AsciiHex, Unknown };

struct FilterName {
    std::string_view full;
    std::string_view abbreviation; // empty: none
    FilterKind kind;
};

// Compared in this order, whole names, case-sensitive.
constexpr std::array<FilterName, 9> kFilterNames = {{
    {"FlateDecode", "Fl", FilterKind::Flate},
    {"LZWDecode", "LZW", FilterKind::Lzw},
    {"DCTDecode", "DCT", FilterKind::Dct},
    {"ASCII85Decode", "A85", FilterKind::Ascii85},
    {"RunLengthDecode", "RL", FilterKind::RunLength},
    {"CCITTFaxDecode", "CCF", FilterKind::Ccitt},
    {"JBIG2Decode", "", FilterKind::Jbig2},
    {"JPXDecode", "", FilterKind::Jpx},
    {"ASCIIHexDecode", "AHx", FilterKind::AsciiHex},
}};

FilterKind KindOf(std::string_view name) {
    for (const auto& entry : kFilterNames) {
        // Without the emptiness test, an empty filter name would match a row that has no
        // abbreviation.
        if (name == entry.full || (!entry.abbreviation.empty() && name == entry.abbreviation)) {
            return entry.kind;
        }
    }
    return FilterKind::Unknown;
}

// Where an unknown filter's name stood: a single Filter name, the first element of an array,
// or a later element reading the primary or the secondary buffer.
constexpr std::uint32_t kUnknownSingle = 3;
constexpr std::uint32_t kUnknownFirstOfArray = 4;
constexpr std::uint32_t kUnknownFromPrimary = 5;
constexpr std::uint32_t kUnknownFromSecondary = 6;

// The single name is tested first because it also has index 0. In an array, step 1 reads what step
// 0 wrote and gives 5, step 2 gives 6, step 3 gives 5 again.
std::uint32_t UnknownMessageFor(std::size_t stepIndex, bool singleName) {
    if (singleName) {
        return kUnknownSingle;
    }
    if (stepIndex == 0) {
        return kUnknownFirstOfArray;
    }
    return stepIndex % 2 == 1 ? kUnknownFromPrimary : kUnknownFromSecondary;
}

// A stream passes too, since its entries are looked up the same way. Null gives false, so callers
// need no null test of their own.
bool IsDictionaryLike(const S_PDF_Object* node) {
    return node != nullptr && (node->Is(PdfType::Dictionary) || node->Is(PdfType::Stream));
}

// A negative limit becomes 0 here; cast directly, -1 would turn into the largest size_t and lift
// the bound.
std::size_t CapOf(const S_PDF_Limits& limits) {
    return limits.maxDecodedBytesPerStream > 0
               ? static_cast<std::size_t>(limits.maxDecodedBytesPerStream)
               : 0;
}

} // namespace

// A value that is either borrowed from its dictionary or, for a resolved reference, owned.
class C_PDF_FilterChain::Held {
  public:
    // Holding nothing is how an absent or unreadable value is expressed: Get() then gives null.
    Held() = default;
    explicit Held(const S_PDF_Object* borrowed) : node(borrowed) {}
    explicit Held(std::unique_ptr<S_PDF_Object> resolved)
        : owned(std::move(resolved)), node(owned.get()) {}

    [[nodiscard]] const S_PDF_Object* Get() const { return node; }

  private:
    // Declared before node because node is initialised from owned.get(). Moving a Held leaves the
    // object at its address, so node stays valid inside a vector.
    std::unique_ptr<S_PDF_Object> owned;
    const S_PDF_Object* node = nullptr;
};

// The name is copied but params is only borrowed, so whoever builds a Step keeps the dictionary
// alive until RunSteps returns.
struct C_PDF_FilterChain::Step {
    std::string name;
    const S_PDF_Object* params = nullptr; // a dictionary, or null
};

C_PDF_FilterChain::C_PDF_FilterChain(const S_PDF_Limits& limits,
                                     S_PDF_DecodeContext& context,
                                     C_PDF_DecodeBuffers& buffers,
                                     Resolver resolver)
    : limits(limits), context(context), buffers(buffers), resolver(std::move(resolver)) {}

// A direct value is borrowed without a copy. A reference is followed once only: a result that is
// itself a reference counts as absent, so a chain or loop of references cannot keep this going.
C_PDF_FilterChain::Held C_PDF_FilterChain::Resolved(const S_PDF_Object* node) const {
    if (node == nullptr || !node->Is(PdfType::Reference)) {
        return Held(node);
    }
    if (!resolver) {
        return Held();
    }
    // Only the reader's own exception is absorbed; others, such as bad_alloc, still reach the
    // caller of Decode.
    try {
        auto resolved = resolver(*node);
        if (resolved == nullptr || resolved->Is(PdfType::Reference)) {
            return Held();
        }
        return Held(std::move(resolved));
    } catch (const C_PDF_Exception&) {
        return Held(); // a parameter that cannot be read counts as absent
    }
}

// A missing key, a wrong type and an unusable number all give nullopt, which lets callers put
// their default in with value_or.
std::optional<std::int64_t> C_PDF_FilterChain::ReadInteger(const S_PDF_Object* dict,
                                                           std::string_view key) const {
    if (!IsDictionaryLike(dict)) {
        return std::nullopt;
    }
    const Held value = Resolved(dict->Lookup(key));
    if (value.Get() == nullptr || !value.Get()->Is(PdfType::Number)) {
        return std::nullopt;
    }
    if (auto whole = value.Get()->GetInteger()) {
        return whole;
    }
    // Writers sometimes give "2480.0"; anything outside 32 bits is out of every range here.
    const double number = value.Get()->GetNumber();
    // This has to come before the cast, because converting a NaN or a double too large for the
    // integer type is undefined.
    if (!std::isfinite(number) || std::fabs(number) > 2147483647.0) {
        return std::nullopt;
    }
    // The fraction is dropped toward zero: 2480.0 gives 2480 and 1.9 gives 1.
    return static_cast<std::int64_t>(number);
}

std::optional<bool> C_PDF_FilterChain::ReadBoolean(const S_PDF_Object* dict,
                                                   std::string_view key) const {
    if (!IsDictionaryLike(dict)) {
        return std::nullopt;
    }
    const Held value = Resolved(dict->Lookup(key));
    if (value.Get() == nullptr || value.Get()->Is(PdfType::Null)) {
        return std::nullopt;
    }
    // The type is not checked: a value whose text is anything other than false reads as true.
    return value.Get()->Text() != "false";
}

std::optional<std::vector<std::uint8_t>> C_PDF_FilterChain::Decode(const S_PDF_Object& stream) {
    const S_PDF_Object* parms = stream.Lookup("DecodeParms");
    // The DecodeParams spelling is consulted only when DecodeParms is missing, and it serves only
    // a single filter name; a filter array gets parms alone.
    const S_PDF_Object* singleParms = parms != nullptr ? parms : stream.Lookup("DecodeParams");
    return DecodeWith(stream.Payload(), stream.Lookup("Filter"), parms, singleParms, &stream);
}

std::optional<std::vector<std::uint8_t>>
C_PDF_FilterChain::Decode(std::span<const std::uint8_t> data,
                          const S_PDF_Object* filter,
                          const S_PDF_Object* decodeParms) {
    // With no stream dictionary to pass, a JPX step cannot see a ColorSpace and runs with default
    // parameters.
    return DecodeWith(data, filter, decodeParms, decodeParms, nullptr);
}

std::optional<std::vector<std::uint8_t>>
C_PDF_FilterChain::DecodeWith(std::span<const std::uint8_t> data,
                              const S_PDF_Object* filterValue,
                              const S_PDF_Object* decodeParms,
                              const S_PDF_Object* singleFilterParms,
                              const S_PDF_Object* streamDict) {
    // This and the parameter values below stay in scope until RunSteps returns, since the steps
    // hold plain pointers into them.
    const Held filter = Resolved(filterValue);
    const S_PDF_Object* names = filter.Get();
    // A filter reference that could not be resolved also arrives here as null, so its data is
    // returned undecoded, like that of a stream without filters.
    if (names == nullptr || names->Is(PdfType::Null) ||
        (names->Is(PdfType::Array) && names->firstChild == nullptr)) {
        return std::vector<std::uint8_t>(data.begin(), data.end());
    }
    if (names->Is(PdfType::Name)) {
        const Held parms = Resolved(singleFilterParms);
        const S_PDF_Object* dict = IsDictionaryLike(parms.Get()) ? parms.Get() : nullptr;
        return RunSteps(data, {Step{std::string(names->Text()), dict}}, true, streamDict);
    }
    // The filter limit applies to arrays only. A negative limit counts as 0 and so refuses every
    // array that reaches this test.
    if (!names->Is(PdfType::Array) ||
        names->ChildCount() > static_cast<std::size_t>(std::max(0, limits.maxFiltersPerStream))) {
        return std::nullopt;
    }
    const Held parms = Resolved(decodeParms);
    const S_PDF_Object* parmsNode = parms.Get();
    // Array parameters are matched to filters by position. For two filters with [null,
    // dictionary], the first step gets none and the second gets the dictionary; when the array is
    // shorter, the remaining steps get none. A lone dictionary beside two filters is ignored.
    const bool pairs = parmsNode != nullptr && parmsNode->Is(PdfType::Array);
    // A lone dictionary beside a one-element array is unambiguous; writers do produce it.
    const bool lone = IsDictionaryLike(parmsNode) && names->ChildCount() == 1;
    std::vector<Held> held; // keeps resolved names and parameters alive while the steps run
    held.reserve(2 * names->ChildCount()); // references into it are taken below
    std::vector<Step> steps;
    const S_PDF_Object* parmCursor = pairs ? parmsNode->firstChild.get() : nullptr;
    for (const S_PDF_Object* element = names->firstChild.get(); element != nullptr;
         element = element->next.get()) {
        const Held& name = held.emplace_back(Resolved(element));
        // This second insertion must not reallocate, or the name reference taken just above would
        // dangle; hence two reserved entries per filter.
        const Held& stepParms = held.emplace_back(lone ? Held(parmsNode) : Resolved(parmCursor));
        // One element that is not a name refuses the whole array before any decoding. A name that
        // is merely unknown is found later, when RunSteps reaches it.
        if (name.Get() == nullptr || !name.Get()->Is(PdfType::Name)) {
            return std::nullopt;
        }
        const S_PDF_Object* dict = IsDictionaryLike(stepParms.Get()) ? stepParms.Get() : nullptr;
        steps.push_back(Step{std::string(name.Get()->Text()), dict});
        parmCursor = parmCursor != nullptr ? parmCursor->next.get() : nullptr;
    }
    return RunSteps(data, steps, false, streamDict);
}

std::optional<std::vector<std::uint8_t>>
C_PDF_FilterChain::RunSteps(std::span<const std::uint8_t> data,
                            const std::vector<Step>& steps,
                            bool singleName,
                            const S_PDF_Object* streamDict) {
    std::span<const std::uint8_t> input = data;
    bool damaged = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // From the second step on, input views the previous step's buffer, so neighbouring steps
        // must be given different buffers.
        std::vector<std::uint8_t>& output = buffers.ForStep(i);
        // Checked here rather than left to RunStep because the message depends on the step's
        // position.
        if (KindOf(steps[i].name) == FilterKind::Unknown) {
            ReportUnknown(UnknownMessageFor(i, singleName), steps[i].name);
            buffers.Trim();
            return std::nullopt;
        }
        const DecodeStatus status = RunStep(steps[i], input, output, streamDict);
        if (!Succeeded(status)) {
            buffers.Trim();
            return std::nullopt;
        }
        damaged = damaged || status == DecodeStatus::Damaged;
        // The view is taken only after the step has finished, because decoding may resize the
        // vector and move its bytes.
        input = output;
    }
    // A stream counts once however many of its steps were damaged, and not at all when a later
    // step fails.
    if (damaged) {
        ++context.damagedStreamCount;
    }
    // The bytes are copied out before Trim, as input normally points into one of the working
    // buffers.
    std::vector<std::uint8_t> result(input.begin(), input.end());
    buffers.Trim();
    return result;
}

void C_PDF_FilterChain::ReportUnknown(std::uint32_t messageNumber, std::string_view name) {
    // One message per context: after the first unknown filter, later ones still fail to decode but
    // stay silent.
    if (context.unknownFilterReported) {
        return;
    }
    context.unknownFilterReported = true;
    Common::ReportMessageWithAnsiText(messageNumber, name);
}

namespace {

// An entry that is absent or unreadable keeps the default that S_PDF_PredictorParams starts with.
S_PDF_PredictorParams PredictorParamsOf(const std::optional<std::int64_t>& predictor,
                                        const std::optional<std::int64_t>& colors,
                                        const std::optional<std::int64_t>& bits,
                                        const std::optional<std::int64_t>& columns) {
    S_PDF_PredictorParams params;
    params.predictor = predictor.value_or(params.predictor);
    params.colors = colors.value_or(params.colors);
    params.bitsPerComponent = bits.value_or(params.bitsPerComponent);
    params.columns = columns.value_or(params.columns);
    return params;
}

} // namespace

DecodeStatus C_PDF_FilterChain::RunStep(const Step& step,
                                        std::span<const std::uint8_t> input,
                                        std::vector<std::uint8_t>& output,
                                        const S_PDF_Object* streamDict) {
    const std::size_t cap = CapOf(limits);
    const S_PDF_Object* params = step.params;
    const FilterKind kind = KindOf(step.name);
    DecodeStatus status = DecodeStatus::Failed;
    switch (kind) {
    case FilterKind::Flate:
        status = DecodeFlate(input, output, cap);
        break;
    case FilterKind::Lzw: {
        const auto earlyChange = ReadInteger(params, "EarlyChange").value_or(1);
        // EarlyChange is reduced to 0 or 1: absent gives 1, and so does any value other than 0,
        // such as 5.
        status = DecodeLzw(input, earlyChange == 0 ? 0 : 1, output, cap);
        break;
    }
    case FilterKind::Dct: {
        const auto transform = ReadInteger(params, "ColorTransform");
        // Absence is passed on as nullopt instead of a default, so the decoder can tell a missing
        // entry from an explicit 0. Any other value becomes 1.
        const std::optional<int> colorTransform =
            transform ? std::optional<int>(*transform != 0 ? 1 : 0) : std::nullopt;
        status = DecodeDct(input, colorTransform, output, cap);
        break;
    }
    case FilterKind::Ascii85:
        status = DecodeAscii85(input, output, cap);
        break;
    case FilterKind::RunLength:
        status = DecodeRunLength(input, output, cap);
        break;
    case FilterKind::Ccitt:
        status = DecodeCcittFax(input, CcittParamsOf(params), output, cap);
        break;
    case FilterKind::Jbig2: {
        const std::vector<std::uint8_t> globals = Jbig2Globals(params);
        status = DecodeJbig2(input, globals, output, cap);
        break;
    }
    case FilterKind::Jpx:
        status = DecodeJpx(input, JpxParamsOf(streamDict), output, cap);
        break;
    case FilterKind::AsciiHex:
        status = DecodeAsciiHex(input, output, cap);
        break;
    // RunSteps turns unknown names away before calling, so this case only completes the switch.
    case FilterKind::Unknown:
        return DecodeStatus::Failed;
    }
    // Restricted to these two kinds because the same keys can mean something else elsewhere: CCITT
    // reads Columns as a fax parameter. Without a parameter dictionary the output stays as
    // decoded.
    if (Succeeded(status) && params != nullptr &&
        (kind == FilterKind::Flate || kind == FilterKind::Lzw)) {
        const auto outcome =
            ApplyPredictor(output, PredictorParamsOf(ReadInteger(params, "Predictor"),
                                                     ReadInteger(params, "Colors"),
                                                     ReadInteger(params, "BitsPerComponent"),
                                                     ReadInteger(params, "Columns")));
        // A truncated result is kept and marked as damaged, so the next step still runs and
        // RunSteps counts the stream. Other outcomes leave the decoder's status alone.
        if (outcome == PredictorOutcome::Truncated) {
            status = DecodeStatus::Damaged;
        }
    }
    return status;
}

// Null params are fine: each read then gives nullopt and the defaults of S_PDF_CcittParams remain.
S_PDF_CcittParams C_PDF_FilterChain::CcittParamsOf(const S_PDF_Object* params) const {
    S_PDF_CcittParams fax;
    fax.k = ReadInteger(params, "K").value_or(fax.k);
    fax.endOfLine = ReadBoolean(params, "EndOfLine").value_or(fax.endOfLine);
    fax.encodedByteAlign = ReadBoolean(params, "EncodedByteAlign").value_or(fax.encodedByteAlign);
    fax.columns = ReadInteger(params, "Columns").value_or(fax.columns);
    fax.rows = ReadInteger(params, "Rows").value_or(fax.rows);
    fax.endOfBlock = ReadBoolean(params, "EndOfBlock").value_or(fax.endOfBlock);
    fax.blackIs1 = ReadBoolean(params, "BlackIs1").value_or(fax.blackIs1);
    return fax;
}

S_PDF_JpxParams C_PDF_FilterChain::JpxParamsOf(const S_PDF_Object* streamDict) const {
    S_PDF_JpxParams jpx;
    if (streamDict == nullptr) {
        return jpx;
    }
    // SMaskInData stays 0: the image's samples are its colour components; the soft mask is
    // read from the same data by the image code when it needs it.
    const Held space = Resolved(streamDict->Lookup("ColorSpace"));
    // Only an array can name an indexed space: [/Indexed /DeviceRGB 255 ...] sets the flag, a
    // plain /DeviceRGB leaves family null and the flag false. The pointer is valid only while
    // space lives.
    const S_PDF_Object* family = space.Get() != nullptr && space.Get()->Is(PdfType::Array)
                                     ? space.Get()->firstChild.get()
                                     : nullptr;
    jpx.indexed = family != nullptr && (family->IsName("Indexed") || family->IsName("I"));
    return jpx;
}

std::vector<std::uint8_t> C_PDF_FilterChain::Jbig2Globals(const S_PDF_Object* params) {
    // The flag is false in a nested chain, so a globals stream that is itself JBIG2 and names
    // further globals, or even itself, cannot recurse without end.
    if (!readsJbig2Globals || !IsDictionaryLike(params)) {
        return {};
    }
    const Held globals = Resolved(params->Lookup("JBIG2Globals"));
    if (globals.Get() == nullptr || !globals.Get()->Is(PdfType::Stream)) {
        return {};
    }
    // The globals stream may carry a filter of its own (writers do compress it); it is decoded
    // with buffers of its own so that the steps of the running chain keep theirs.
    C_PDF_DecodeBuffers ownBuffers;
    C_PDF_FilterChain nested(limits, context, ownBuffers, resolver);
    nested.readsJbig2Globals = false;
    // Globals that fail to decode count as empty, and the image's own step still runs.
    return nested.Decode(*globals.Get()).value_or(std::vector<std::uint8_t>{});
}

} // namespace Vantrel::QST
