/*
 * Forwards the stream decoders of the PDF reader to a module that is loaded at run time. Each
 * Decode function wraps its arguments in a lambda, and WithDecoders fetches the module's function
 * table and either runs the lambda or reports failure. The table is shared by all calls and is set
 * once, on first use. DecodeJbig2 alone does work of its own before that: it refuses streams that
 * claim too much work.
 */
#include "pdf/reader/PopplerBridge.h"

#include "common/Log.h"
#include "pdf/reader/Jbig2WorkBound.h"
#include "pdf/reader/PopplerModule.h"
#include "platform/module/LoadModule.h"

#include <string>

namespace Vantrel::QST {
namespace {

// The decoders' module, loaded on the first stream that needs one and then kept. A module that
// cannot be loaded fails every such stream; the reason goes to the process log once.
const S_PopplerModule* Decoders() {
    // The language runs this initializer once, even when several threads arrive together; the
    // others wait for it. A failed load is kept as a null pointer, so it is not tried again while
    // the process runs.
    static const S_PopplerModule* const table = [] {
        const auto loaded = Platform::Module::LoadModule<S_PopplerModule>();
        if (loaded.table == nullptr) {
            Common::LogMessage(Common::LogLevel::Error, "stream decoders: " + loaded.error);
            // The lambda's return type is deduced, so both returns must have the same type; a bare
            // nullptr would not compile here.
            return static_cast<const S_PopplerModule*>(nullptr);
        }
        // Done before the table is returned, so the log is connected before a decoder can be
        // called.
        loaded.table->connectLog(&Common::LogMessage);
        return loaded.table;
    }();
    return table;
}

// A decoder's answer, or Failed with an empty output when the module is missing.
template <class Call> DecodeStatus WithDecoders(std::vector<std::uint8_t>& output, Call&& call) {
    const S_PopplerModule* decoders = Decoders();
    if (decoders == nullptr) {
        // Callers may pass a buffer that still holds earlier data, which must not be taken for
        // this stream's result.
        output.clear();
        return DecodeStatus::Failed;
    }
    return call(*decoders);
}

} // namespace

DecodeStatus DecodeLzw(std::span<const std::uint8_t> input,
                       int earlyChange,
                       std::vector<std::uint8_t>& output,
                       std::size_t capBytes) {
    // Capturing by reference is sound, since WithDecoders runs the lambda before it returns and
    // does not keep it.
    return WithDecoders(output, [&](const S_PopplerModule& m) {
        return m.decodeLzw(input, earlyChange, output, capBytes);
    });
}

DecodeStatus DecodeAscii85(std::span<const std::uint8_t> input,
                           std::vector<std::uint8_t>& output,
                           std::size_t capBytes) {
    return WithDecoders(
        output, [&](const S_PopplerModule& m) { return m.decodeAscii85(input, output, capBytes); });
}

DecodeStatus DecodeCcittFax(std::span<const std::uint8_t> input,
                            const S_PDF_CcittParams& params,
                            std::vector<std::uint8_t>& output,
                            std::size_t capBytes) {
    return WithDecoders(output, [&](const S_PopplerModule& m) {
        return m.decodeCcittFax(input, params, output, capBytes);
    });
}

DecodeStatus DecodeDct(std::span<const std::uint8_t> input,
                       std::optional<int> colorTransform,
                       std::vector<std::uint8_t>& output,
                       std::size_t capBytes) {
    return WithDecoders(output, [&](const S_PopplerModule& m) {
        return m.decodeDct(input, colorTransform, output, capBytes);
    });
}

DecodeStatus DecodeJbig2(std::span<const std::uint8_t> input,
                         std::span<const std::uint8_t> globals,
                         std::vector<std::uint8_t>& output,
                         std::size_t capBytes) {
    // A pattern dictionary may sit in the globals or in the image's own stream, so both are
    // scanned, each by itself. The scan comes before the module is touched: a 16 by 16 dictionary
    // with a gray maximum of 2752512 claims 2752513 patterns, over the 65536 allowed, and is
    // refused without loading a decoder.
    if (!Jbig2WithinWorkBounds(globals) || !Jbig2WithinWorkBounds(input)) {
        output.clear();
        return DecodeStatus::TooLarge;
    }
    return WithDecoders(output, [&](const S_PopplerModule& m) {
        return m.decodeJbig2(input, globals, output, capBytes);
    });
}

DecodeStatus DecodeJpx(std::span<const std::uint8_t> input,
                       const S_PDF_JpxParams& params,
                       std::vector<std::uint8_t>& output,
                       std::size_t capBytes) {
    return WithDecoders(output, [&](const S_PopplerModule& m) {
        return m.decodeJpx(input, params, output, capBytes);
    });
}

} // namespace Vantrel::QST
