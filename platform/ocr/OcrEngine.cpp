/*
 * Guards the OCR module: it settles the languages and data folder, starts an engine through the
 * module's function table and checks each image before passing it on. The constructor reports
 * failure by leaving api null and loadError set, which Ready() reads. Recognise therefore refuses
 * with that stored reason until a start has succeeded. Api ties the started engine to the
 * OcrEngine object, whose destruction ends it.
 */
#include "platform/ocr/OcrEngine.h"

#include "platform/module/LoadModule.h"
#include "platform/ocr/OcrLanguages.h"
#include "platform/ocr/OcrModule.h"

namespace Vantrel::Platform::Ocr {

namespace {

constexpr std::int32_t kMinDotsPerInch = 10;
constexpr std::int32_t kMaxDotsPerInch = 2400;

OcrOutcome CheckImage(const OcrImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return {"the page image is empty"};
    }
    // Sides alone are not enough: 20000 by 20000 passes them, but its 400,000,000 pixels exceed
    // the limit of 268,435,456.
    if (image.width > OcrEngine::kMaxSide || image.height > OcrEngine::kMaxSide ||
        static_cast<std::int64_t>(image.width) * image.height > OcrEngine::kMaxPixels) {
        return {"the page image is too large for OCR"};
    }
    // The last row needs only its width, not a full stride: width 10, height 3 and stride 12 need
    // 2 * 12 + 10 = 34 bytes. The height is at least 1 by now, so height - 1 cannot be negative.
    const auto needed =
        static_cast<std::uint64_t>(image.stride) * static_cast<std::uint64_t>(image.height - 1) +
        static_cast<std::uint64_t>(image.width);
    if (image.stride < image.width || image.pixels.size() < needed) {
        return {"the page image's rows do not match its size"};
    }
    if (image.dotsPerInch < kMinDotsPerInch || image.dotsPerInch > kMaxDotsPerInch) {
        return {"the page image's resolution is out of range"};
    }
    return {};
}

} // namespace

// A started engine of the OCR module, ended with the engine.
struct OcrEngine::Api {
    const S_OcrModule* module = nullptr;
    void* engine = nullptr;
    Api(const S_OcrModule* module, void* engine) : module(module), engine(engine) {}
    // An Api is made only after start returned an engine, so end is never given null.
    ~Api() { module->end(engine); }
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;
};

OcrEngine::OcrEngine(const OcrSettings& settings) {
    const std::filesystem::path folder =
        settings.dataFolder.empty() ? FindOcrDataFolder() : settings.dataFolder;
    // Chosen before the module is loaded, so an unusable language is reported without mapping the
    // OCR libraries.
    const OcrLanguageChoice choice = ChooseOcrLanguages(settings.languages, folder);
    if (!choice) {
        loadError = choice.message;
        return;
    }
    // Tesseract, Leptonica and their image libraries are mapped when the first engine starts.
    static const auto module = Module::LoadModule<S_OcrModule>();
    // The load's answer is shared by all engines in the process; after a failure, later engines
    // get the same error without another try.
    if (module.table == nullptr) {
        loadError = "the OCR engine cannot be started: " + module.error;
        return;
    }
    void* started = module.table->start(folder.string(), choice.engineLanguages);
    if (started == nullptr) {
        loadError = "the OCR engine could not load its data for '" + choice.engineLanguages +
                    "' from " + folder.string();
        return;
    }
    api = std::make_unique<Api>(module.table, started);
    languages = choice.engineLanguages;
}

// Defined here because unique_ptr must see the complete Api to destroy it, and the header only
// declares that type.
OcrEngine::~OcrEngine() = default;

OcrOutcome OcrEngine::Recognise(const OcrImage& image,
                                OcrPageResult& result,
                                const std::function<bool()>& cancelled) {
    // Cleared before any check, so a refused call cannot leave the previous page's text in the
    // result.
    result = OcrPageResult{};
    if (!Ready()) {
        return {loadError.empty() ? "the OCR engine is not loaded" : loadError};
    }
    if (OcrOutcome checked = CheckImage(image); !checked) {
        return checked;
    }
    return api->module->recognise(api->engine, image, result, cancelled);
}

} // namespace Vantrel::Platform::Ocr
