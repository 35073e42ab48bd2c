/*
 * Reads the --ocr switch and sets up text recognition for as long as a ProbeOcr object lives. The
 * mode that ReadOcrOption collects goes to the constructor, which changes state shared by the
 * whole program: the OCR hook and the OCR mode of the conversion options. The object must
 * therefore stay alive until the conversion is done.
 */
#include "tools/qst-probe/ProbeOcr.h"

#include "convert/model/ConversionOptions.h"
#include "sources/ocr/C_OcrPageReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <cstdlib>

namespace Vantrel::Probe {

namespace {

// The recognition languages: $QST_OCR_LANGUAGES ("eng+deu", program codes or the engine's
// names) when set and not empty, else English.
Platform::Ocr::OcrSettings OcrSettingsFromEnvironment() {
    Platform::Ocr::OcrSettings settings;
    if (const char* languages = std::getenv("QST_OCR_LANGUAGES");
        languages != nullptr && *languages != '\0') {
        settings.languages = languages;
    }
    return settings;
}

} // namespace

bool ReadOcrOption(std::span<const std::string> args,
                   std::size_t& index,
                   std::optional<int>& mode) {
    if (args[index] != "--ocr") {
        return false;
    }
    // A mode that is already set means the switch was given before.
    if (index + 1 >= args.size() || mode) {
        throw UsageError("--ocr takes one mode: 1|image, 2|all or 3|off");
    }
    // index now stands on the value, so the caller's own step to the next argument passes it.
    const std::string& name = args[++index];
    if (name == "1" || name == "image") {
        mode = 1;
    } else if (name == "2" || name == "all") {
        mode = 2;
    } else if (name == "3" || name == "off") {
        mode = 3;
    } else {
        throw UsageError("unknown OCR mode '" + name + "'");
    }
    return true;
}

ProbeOcr::ProbeOcr(std::optional<int> mode, bool (*cancelled)())
    : reader(std::make_unique<QST::C_OcrPageReader>(OcrSettingsFromEnvironment())),
      previousMode(QST::g_conversionOptions.OCR_mode) {
    if (mode) {
        QST::g_conversionOptions.OCR_mode = *mode;
    }
    if (cancelled != nullptr) {
        reader->cancelRequested = cancelled;
    }
    QST::SetOcrHook(reader.get());
}

ProbeOcr::~ProbeOcr() {
    // The hook was given a plain pointer to the reader, so it is cleared here, before the reader
    // member is destroyed after this body.
    QST::SetOcrHook(nullptr);
    QST::g_conversionOptions.OCR_mode = previousMode;
}

} // namespace Vantrel::Probe
