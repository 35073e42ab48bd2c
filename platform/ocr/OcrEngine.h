#pragma once

#include "platform/ocr/OcrResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace Vantrel::Platform::Ocr {

// What the engine is started with: the languages (see ChooseOcrLanguages) and the folder of
// their data (empty: FindOcrDataFolder).
struct OcrSettings {
    std::string languages = "eng";
    std::filesystem::path dataFolder;
};

// One page image handed to the engine: 8-bit grey rows, `stride` bytes apart, top row first.
struct OcrImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    std::span<const std::uint8_t> pixels;
    std::int32_t dotsPerInch = 300;
};

struct OcrOutcome {
    std::string message;
    explicit operator bool() const { return message.empty(); }
};

// The OCR engine (Tesseract 5, LSTM recogniser, automatic page segmentation as its command
// runs it): loaded once with its languages, then fed one page image at a time. Each page's
// working buffers are released before Recognise returns, so a run of many pages holds one page
// at most. Nothing is printed: the engine's own diagnostics are sent nowhere. The engine's
// worker threads are held to the processors the machine leaves idle. Not copyable; one thread
// (one engine per thread).
class OcrEngine {
  public:
    // The largest side and pixel count the engine is given (its image code's own bound and
    // 256 Mpx, far above a letter page at 600 dpi).
    static constexpr std::int32_t kMaxSide = 32767;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
    // Characters kept per page; a hostile image of noise cannot grow the result further.
    static constexpr std::size_t kMaxCharacters = 2'000'000;

    // Starts the engine; LoadError() says why when it could not (missing language data, a
    // damaged data file).
    explicit OcrEngine(const OcrSettings& settings);
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    [[nodiscard]] bool Ready() const { return loadError.empty() && api != nullptr; }
    [[nodiscard]] const std::string& LoadError() const { return loadError; }
    // The engine's names of the languages in use ("eng+deu").
    [[nodiscard]] const std::string& Languages() const { return languages; }

    // Recognises one image into `result` (replaced). Refuses an engine that did not load, an
    // empty image, one past kMaxSide or kMaxPixels, a stride below the width, too few pixel
    // bytes and a resolution outside 10 to 2400 dpi. `cancelled` is polled while the engine
    // works; true stops it and the outcome says so.
    [[nodiscard]] OcrOutcome Recognise(const OcrImage& image,
                                       OcrPageResult& result,
                                       const std::function<bool()>& cancelled = {});

  private:
    struct Api;
    std::unique_ptr<Api> api;
    std::string languages;
    std::string loadError;
};

} // namespace Vantrel::Platform::Ocr
