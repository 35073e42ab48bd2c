#pragma once

#include "common/CError.h"
#include "platform/pdfedit/PdfEditLibrary.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vantrel::KRD {

// The connection to the PDF editing library that one PS2PDF or CreateDirect call makes and
// releases: the library itself, with no state of its own.
class CQuickPDF : public Platform::PdfEdit::PdfEditLibrary {};

enum class PostProcessLogLevel { Information, Warning, Error };

// What a post-processing step needs of the creator object that runs it: its abort check
// (true once the caller's abort event is set), its log and the product name given when the
// library was initialised. A log line never holds a password.
struct PostProcessContext {
    std::function<bool()> abortRequested;
    std::function<void(PostProcessLogLevel, const std::string& text, const CError& record)> log;
    std::u16string productName = u"Vantrel Quillstone 3.0";
    // The library's private temporary folder, for files a step makes and removes again.
    std::filesystem::path tempFolder;
};

// The location id of a creation-library site: module 0x14, the method's number and the site.
[[nodiscard]] constexpr std::uint32_t StepLocation(std::uint8_t method, std::uint8_t site) {
    return 0x14u << 16 | static_cast<std::uint32_t>(method) << 8 | site;
}

// Thrown inside a step: the record it ends with and the text it logs.
class StepFailure : public std::runtime_error {
  public:
    StepFailure(CError record, const std::string& text)
        : std::runtime_error(text), record(record) {}
    CError record;
};

// Thrown by CheckAbort once the caller asked to stop: the step ends with code 4, EEC 0.
class StepAborted {};

// Runs one step named "CZAROdadazo::<method>": logs its start and its "done", turns a
// StepFailure into its record (logged at error level), an abort into code 4, an allocation
// failure into code 2 at site 0x01 and anything else into code 1 at site 0x02 with the
// method's texts. Never throws.
[[nodiscard]] CError RunStep(const PostProcessContext& context,
                             std::string_view method,
                             std::uint8_t methodId,
                             const std::function<void()>& body);

// Throws StepAborted when the caller asked to stop.
void CheckAbort(const PostProcessContext& context);

} // namespace Vantrel::KRD
