#pragma once

#include "platform/ocr/OcrEngine.h"

#include <cstdint>
#include <functional>
#include <string>

// The table of the module that holds the OCR layer's use of Tesseract and Leptonica
// (TesseractRecogniser.cpp).
namespace Vantrel::Platform::Ocr {

struct S_OcrModule {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kModuleFile = "qst_ocr_module.so";

    // An engine loaded with the languages' data from the folder, null when it cannot load.
    void* (*start)(const std::string& dataFolder, const std::string& engineLanguages);
    // Ends and frees an engine that start made.
    void (*end)(void* engine) noexcept;
    // OcrEngine::Recognise on an engine, for an image OcrEngine has checked, into `result`
    // (empty on entry).
    OcrOutcome (*recognise)(void* engine,
                            const OcrImage& image,
                            OcrPageResult& result,
                            const std::function<bool()>& cancelled);
};

} // namespace Vantrel::Platform::Ocr
