// The module of the decoders borrowed from poppler (PopplerModule.h), loaded by
// PopplerBridge.cpp on the first stream that needs one of them.
#include "pdf/reader/PopplerModule.h"
#include "platform/module/LoadModule.h"

#include <array>
#include <charconv>
#include <limits>
#include <memory>
#include <mutex>
#include <poppler/Error.h>
#include <poppler/GlobalParams.h>
#include <poppler/Object.h> // brings Dict.h and Stream.h in the order they need
#include <string>

namespace Vantrel::QST {

namespace {

// Errors poppler reports while a decode runs on this thread. poppler's callback carries no
// user data, so the running decode publishes its counter here for the callback to find; the
// guard below clears it again, and each thread has its own.
thread_local int* currentErrorCount = nullptr;

// The program's process log, connected when the module is loaded; null drops the line.
S_PopplerModule::LogFunction logFunction = nullptr;

void ConnectLog(S_PopplerModule::LogFunction log) noexcept {
    logFunction = log;
}

class ErrorCountScope {
  public:
    explicit ErrorCountScope(int& counter) : previous(currentErrorCount) {
        currentErrorCount = &counter;
    }
    ~ErrorCountScope() { currentErrorCount = previous; }
    ErrorCountScope(const ErrorCountScope&) = delete;
    ErrorCountScope& operator=(const ErrorCountScope&) = delete;

  private:
    int* previous;
};

Common::LogLevel LevelOf(ErrorCategory category) {
    switch (category) {
    case errSyntaxWarning:
        return Common::LogLevel::Warning;
    case errInternal:
        return Common::LogLevel::Error;
    default:
        return Common::LogLevel::Warning;
    }
}

// A C callback: nothing may escape it, and it must never write to stderr itself.
void ForwardPopplerError(ErrorCategory category, Goffset pos, const char* msg) noexcept {
    try {
        if (currentErrorCount != nullptr && category != errSyntaxWarning) {
            ++*currentErrorCount;
        }
        std::string text = "stream decoder: ";
        text += msg != nullptr ? msg : "(no text)";
        if (pos >= 0) {
            std::array<char, 24> digits{};
            const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), pos).ptr;
            text += " (at byte ";
            text.append(digits.data(), end);
            text += ')';
        }
        if (logFunction != nullptr) {
            logFunction(LevelOf(category), text);
        }
    } catch (...) {
        // Out of memory while composing a diagnostic: the diagnostic is dropped.
    }
}

void InitialisePopplerOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!globalParams) {
            globalParams = std::make_unique<GlobalParams>();
        }
        setErrorCallback(&ForwardPopplerError);
    });
}

// A poppler dictionary without a cross-reference table: every value we put in is direct.
Object NewDict() {
    return Object(std::make_unique<Dict>(static_cast<XRef*>(nullptr)).release());
}

std::unique_ptr<MemStream> NewMemStream(std::span<const std::uint8_t> bytes, Object&& dict) {
    static constexpr char kEmpty[1] = {};
    const char* data = bytes.empty() ? kEmpty : reinterpret_cast<const char*>(bytes.data());
    return std::make_unique<MemStream>(data, 0, static_cast<Goffset>(bytes.size()),
                                       std::move(dict));
}

// A stream as a dictionary value; poppler's reference count owns it from here.
Object StreamObject(std::unique_ptr<MemStream> stream) {
    return Object(static_cast<Stream*>(stream.release()));
}

// Reads the decoded stream to its end into output.
DecodeStatus Drain(Stream& decoded, std::vector<std::uint8_t>& output, std::size_t capBytes) {
    std::array<unsigned char, 64 * 1024> chunk{};
    decoded.reset();
    for (;;) {
        const int count = decoded.doGetChars(static_cast<int>(chunk.size()), chunk.data());
        if (count <= 0) {
            break;
        }
        if (!AppendWithinCap(output, std::span(chunk.data(), static_cast<std::size_t>(count)),
                             capBytes)) {
            decoded.close();
            return DecodeStatus::TooLarge;
        }
    }
    decoded.close();
    return DecodeStatus::Complete;
}

// Runs one named poppler filter with the given parameter dictionary (or null) over input;
// `streamDict` may hold entries of the image dictionary that the decoder reads.
DecodeStatus RunFilter(const char* filterName,
                       Object&& params,
                       std::span<const std::uint8_t> input,
                       std::vector<std::uint8_t>& output,
                       std::size_t capBytes,
                       Object streamDict = NewDict()) {
    InitialisePopplerOnce();
    output.clear();
    streamDict.dictAdd("Filter", Object(objName, filterName));
    if (params.isDict()) {
        streamDict.dictAdd("DecodeParms", std::move(params));
    }
    auto base = NewMemStream(input, std::move(streamDict));
    int errors = 0;
    const ErrorCountScope scope(errors);
    Stream* top = base->addFilters(base->getDict());
    if (top == base.get()) {
        return DecodeStatus::Failed; // poppler did not build the filter
    }
    // A filter stream deletes its source stream when it is destroyed.
    static_cast<void>(base.release());
    const std::unique_ptr<Stream> decoded(top);
    const DecodeStatus status = Drain(*decoded, output, capBytes);
    if (status == DecodeStatus::Complete && errors > 0) {
        return DecodeStatus::Damaged;
    }
    return status;
}

DecodeStatus PopplerLzw(std::span<const std::uint8_t> input,
                        int earlyChange,
                        std::vector<std::uint8_t>& output,
                        std::size_t capBytes) {
    Object params = NewDict();
    params.dictAdd("EarlyChange", Object(earlyChange == 0 ? 0 : 1));
    return RunFilter("LZWDecode", std::move(params), input, output, capBytes);
}

DecodeStatus PopplerAscii85(std::span<const std::uint8_t> input,
                            std::vector<std::uint8_t>& output,
                            std::size_t capBytes) {
    return RunFilter("ASCII85Decode", Object(objNull), input, output, capBytes);
}

DecodeStatus PopplerCcittFax(std::span<const std::uint8_t> input,
                             const S_PDF_CcittParams& params,
                             std::vector<std::uint8_t>& output,
                             std::size_t capBytes) {
    output.clear();
    if (params.columns < 1 || params.columns > kMaxCcittColumns || params.rows < 0 ||
        params.rows > std::numeric_limits<int>::max() || params.k < -1 ||
        params.k > std::numeric_limits<int>::max()) {
        return DecodeStatus::Failed;
    }
    Object dict = NewDict();
    dict.dictAdd("K", Object(static_cast<int>(params.k)));
    dict.dictAdd("EndOfLine", Object(params.endOfLine));
    dict.dictAdd("EncodedByteAlign", Object(params.encodedByteAlign));
    dict.dictAdd("Columns", Object(static_cast<int>(params.columns)));
    dict.dictAdd("Rows", Object(static_cast<int>(params.rows)));
    dict.dictAdd("EndOfBlock", Object(params.endOfBlock));
    dict.dictAdd("BlackIs1", Object(params.blackIs1));
    return RunFilter("CCITTFaxDecode", std::move(dict), input, output, capBytes);
}

DecodeStatus PopplerDct(std::span<const std::uint8_t> input,
                        std::optional<int> colorTransform,
                        std::vector<std::uint8_t>& output,
                        std::size_t capBytes) {
    Object params(objNull);
    if (colorTransform) {
        params = NewDict();
        params.dictAdd("ColorTransform", Object(*colorTransform));
    }
    const DecodeStatus status = RunFilter("DCTDecode", std::move(params), input, output, capBytes);
    if (Succeeded(status) && output.empty()) {
        return DecodeStatus::Failed;
    }
    return status;
}

DecodeStatus PopplerJbig2(std::span<const std::uint8_t> input,
                          std::span<const std::uint8_t> globals,
                          std::vector<std::uint8_t>& output,
                          std::size_t capBytes) {
    Object params(objNull);
    if (!globals.empty()) {
        params = NewDict();
        params.dictAdd("JBIG2Globals", StreamObject(NewMemStream(globals, NewDict())));
    }
    const DecodeStatus status =
        RunFilter("JBIG2Decode", std::move(params), input, output, capBytes);
    if (status == DecodeStatus::Complete && output.empty() && !input.empty()) {
        return DecodeStatus::Damaged;
    }
    return status;
}

DecodeStatus PopplerJpx(std::span<const std::uint8_t> input,
                        const S_PDF_JpxParams& params,
                        std::vector<std::uint8_t>& output,
                        std::size_t capBytes) {
    Object imageDict = NewDict();
    if (params.smaskInData == 1 || params.smaskInData == 2) {
        imageDict.dictAdd("SMaskInData", Object(static_cast<int>(params.smaskInData)));
    }
    if (params.indexed) {
        Object space(std::make_unique<Array>(static_cast<XRef*>(nullptr)).release());
        space.arrayAdd(Object(objName, "Indexed"));
        imageDict.dictAdd("ColorSpace", std::move(space));
    }
    const DecodeStatus status =
        RunFilter("JPXDecode", Object(objNull), input, output, capBytes, std::move(imageDict));
    if (status == DecodeStatus::Complete && output.empty() && !input.empty()) {
        return DecodeStatus::Damaged;
    }
    return status;
}

constexpr S_PopplerModule kTable{ConnectLog, PopplerLzw,   PopplerAscii85, PopplerCcittFax,
                                 PopplerDct, PopplerJbig2, PopplerJpx};

} // namespace
} // namespace Vantrel::QST

extern "C" __attribute__((visibility("default"))) const void*
qst_module_table(std::uint32_t* version, std::size_t* bytes) {
    return Vantrel::Platform::Module::HandOutTable(Vantrel::QST::kTable, version, bytes);
}
