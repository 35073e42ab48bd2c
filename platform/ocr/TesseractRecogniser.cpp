// The module that holds the OCR layer's use of Tesseract and Leptonica (OcrModule.h), loaded
// by OcrEngine.cpp when the first engine starts.
#include "platform/module/LoadModule.h"
#include "platform/ocr/OcrModule.h"
#include "platform/ocr/OcrThreadPlan.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

namespace Vantrel::Platform::Ocr {
namespace {

using tesseract::PageIteratorLevel;

constexpr char16_t kLineSeparator = u'\u2028';
constexpr std::int32_t kTwipsPerPoint = 20;

struct TextDelete {
    void operator()(char* text) const noexcept { delete[] text; }
};
using EngineText = std::unique_ptr<char, TextDelete>;

OcrBox BoxAt(const tesseract::ResultIterator& it, PageIteratorLevel level) {
    OcrBox box;
    if (!it.BoundingBox(level, &box.left, &box.top, &box.right, &box.bottom)) {
        return {};
    }
    return box;
}

std::int32_t BaselineOf(const tesseract::ResultIterator& it, const OcrBox& line) {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (!it.Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2)) {
        return line.bottom;
    }
    return static_cast<std::int32_t>((static_cast<std::int64_t>(y1) + y2) / 2);
}

// The engine's cancel callback: the caller's poll, handed through the monitor's pointer.
bool PollCancel(void* poll, int /*words*/) {
    const auto* cancelled = static_cast<const std::function<bool()>*>(poll);
    return (*cancelled)();
}

struct PixDestroy {
    void operator()(Pix* pix) const noexcept { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDestroy>;

// A page of nothing but black and white (a fax or a thresholded scan) as one bit a pixel, which
// the engine reads without thresholding it again; null for any other page.
PixHandle BilevelPix(const OcrImage& image) {
    const auto height = static_cast<std::size_t>(image.height);
    const auto width = static_cast<std::size_t>(image.width);
    const auto stride = static_cast<std::size_t>(image.stride);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = image.pixels.data() + y * stride;
        for (std::size_t x = 0; x < width; ++x) {
            if (row[x] != 0 && row[x] != 255) {
                return nullptr;
            }
        }
    }
    PixHandle pix(pixCreate(image.width, image.height, 1));
    if (pix == nullptr) {
        return nullptr;
    }
    pixSetResolution(pix.get(), image.dotsPerInch, image.dotsPerInch);
    l_uint32* const data = pixGetData(pix.get());
    const auto wordsPerLine = static_cast<std::size_t>(pixGetWpl(pix.get()));
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = image.pixels.data() + y * stride;
        l_uint32* const line = data + y * wordsPerLine;
        for (std::size_t x = 0; x < width; ++x) {
            if (row[x] == 0) {
                line[x >> 5U] |= 0x80000000U >> (x & 31U); // Leptonica: 1 is black
            }
        }
    }
    return pix;
}

// Gathers the engine's result symbol by symbol into blocks, paragraphs, lines and words, making
// each paragraph's text and one character record per unit of it.
class ResultCollector {
  public:
    ResultCollector(OcrPageResult& result, std::int32_t dotsPerInch)
        : result(result), dotsPerInch(dotsPerInch) {}

    // False once the page holds kMaxCharacters.
    bool Add(const tesseract::ResultIterator& it) {
        if (it.Empty(tesseract::RIL_SYMBOL)) {
            return true;
        }
        // Only a symbol that starts a word can start a line, paragraph or block: the engine's
        // tests of the higher levels are asked only then (each walks its page structures).
        const bool startsWord = wordPending || it.IsAtBeginningOf(tesseract::RIL_WORD);
        if (result.blocks.empty() || (startsWord && it.IsAtBeginningOf(tesseract::RIL_BLOCK))) {
            result.blocks.push_back({BoxAt(it, tesseract::RIL_BLOCK), {}});
        }
        auto& paragraphs = result.blocks.back().paragraphs;
        if (paragraphs.empty() || (startsWord && it.IsAtBeginningOf(tesseract::RIL_PARA))) {
            OcrParagraph& paragraph = paragraphs.emplace_back();
            paragraph.box = BoxAt(it, tesseract::RIL_PARA);
            paragraph.confidence = it.Confidence(tesseract::RIL_PARA);
        }
        OcrParagraph& paragraph = paragraphs.back();
        if (paragraph.lines.empty() ||
            (startsWord && it.IsAtBeginningOf(tesseract::RIL_TEXTLINE))) {
            StartLine(it, paragraph);
        }
        if (startsWord || wordPending) {
            StartWord(it, paragraph);
        }
        AddSymbol(it, paragraph);
        return characters < OcrEngine::kMaxCharacters;
    }

    // Ends the last word of the page.
    void Finish() {
        for (OcrBlock& block : result.blocks) {
            for (OcrParagraph& paragraph : block.paragraphs) {
                SpreadCharacters(paragraph);
            }
        }
    }

  private:
    void Append(OcrParagraph& paragraph, char16_t unit, const OcrCharacter& geometry) {
        paragraph.text.push_back(unit);
        paragraph.characters.push_back(geometry);
        ++characters;
    }

    void StartLine(const tesseract::ResultIterator& it, OcrParagraph& paragraph) {
        SpreadCharacters(paragraph);
        if (!paragraph.lines.empty()) {
            Append(paragraph, kLineSeparator, OcrCharacter{});
        }
        OcrLine& line = paragraph.lines.emplace_back();
        line.box = BoxAt(it, tesseract::RIL_TEXTLINE);
        line.baseline = BaselineOf(it, line.box);
        line.confidence = it.Confidence(tesseract::RIL_TEXTLINE);
        line.firstCharacter = static_cast<std::int32_t>(paragraph.text.size());
        wordPending = true;
    }

    // The recogniser's character boxes are rough (its line reader places characters by time
    // steps, so a double letter may share one box and a neighbour get a sliver); the word boxes
    // are sound. A finished word's characters are spread evenly over its box instead, left to
    // right, so no reader takes a letter for a repeat of the one before it.
    static void SpreadCharacters(OcrParagraph& paragraph) {
        if (paragraph.words.empty()) {
            return;
        }
        const OcrWord& word = paragraph.words.back();
        const std::int64_t count = word.characterCount;
        const std::int64_t width = std::max(word.box.right - word.box.left, 0);
        for (std::int64_t k = 0; k < count; ++k) {
            OcrBox& box =
                paragraph.characters[static_cast<std::size_t>(word.firstCharacter + k)].box;
            box.left = word.box.left + static_cast<std::int32_t>(width * k / count);
            box.right = word.box.left + static_cast<std::int32_t>(width * (k + 1) / count);
        }
    }

    void StartWord(const tesseract::ResultIterator& it, OcrParagraph& paragraph) {
        SpreadCharacters(paragraph);
        OcrLine& line = paragraph.lines.back();
        OcrWord word;
        word.box = BoxAt(it, tesseract::RIL_WORD);
        word.confidence = it.Confidence(tesseract::RIL_WORD);
        bool monospace = false;
        bool serif = false;
        bool smallCaps = false;
        int fontId = 0;
        static_cast<void>(it.WordFontAttributes(&word.style.bold, &word.style.italic,
                                                &word.style.underlined, &monospace, &serif,
                                                &smallCaps, &word.pointSize, &fontId));
        if (word.pointSize <= 0) {
            // The line's height in points stands in when the engine has no estimate.
            word.pointSize = static_cast<std::int32_t>(
                std::lround((line.box.bottom - line.box.top) * 72.0 / dotsPerInch));
        }
        if (line.characterCount > 0) {
            // The space between two words spans the gap between their boxes.
            OcrCharacter space;
            space.box = {paragraph.words.back().box.right, line.box.top,
                         std::max(paragraph.words.back().box.right, word.box.left),
                         line.box.bottom};
            space.sizeTwips = word.pointSize * kTwipsPerPoint;
            space.confidence = word.confidence;
            Append(paragraph, u' ', space);
            ++line.characterCount;
        }
        word.firstCharacter = static_cast<std::int32_t>(paragraph.text.size());
        paragraph.words.push_back(word);
        wordPending = false;
    }

    void AddSymbol(const tesseract::ResultIterator& it, OcrParagraph& paragraph) {
        const EngineText text(it.GetUTF8Text(tesseract::RIL_SYMBOL));
        const std::u16string units =
            text != nullptr ? Platform::Utf8ToUtf16Replacing(text.get()) : std::u16string();
        if (units.empty()) {
            return;
        }
        OcrWord& word = paragraph.words.back();
        OcrCharacter geometry;
        geometry.box = BoxAt(it, tesseract::RIL_SYMBOL);
        geometry.sizeTwips = word.pointSize * kTwipsPerPoint;
        geometry.style = word.style;
        geometry.confidence = it.Confidence(tesseract::RIL_SYMBOL);
        // A symbol of several units (a ligature read as two letters) shares its box out evenly.
        const auto count = static_cast<std::int32_t>(units.size());
        const std::int32_t width = geometry.box.right - geometry.box.left;
        for (std::int32_t k = 0; k < count; ++k) {
            OcrCharacter part = geometry;
            part.box.left = geometry.box.left + width * k / count;
            part.box.right = geometry.box.left + width * (k + 1) / count;
            Append(paragraph, units[static_cast<std::size_t>(k)], part);
        }
        word.characterCount += count;
        paragraph.lines.back().characterCount += count;
    }

    OcrPageResult& result;
    std::int32_t dotsPerInch;
    std::size_t characters = 0;
    // A new line starts a new word even where the engine's word boundary is not marked.
    bool wordPending = true;
};

struct S_Tesseract {
    tesseract::TessBaseAPI engine;
};

void* Start(const std::string& dataFolder, const std::string& engineLanguages) {
    // Leptonica reports to stderr by default; the engine's callers report for themselves.
    setMsgSeverity(L_SEVERITY_NONE);
    auto made = std::make_unique<S_Tesseract>();
    // Before Init, so that its own messages go nowhere too.
    made->engine.SetVariable("debug_file", "/dev/null");
    if (made->engine.Init(dataFolder.c_str(), engineLanguages.c_str(), tesseract::OEM_LSTM_ONLY) !=
        0) {
        return nullptr;
    }
    made->engine.SetPageSegMode(tesseract::PSM_AUTO);
    return made.release();
}

void End(void* started) noexcept {
    const std::unique_ptr<S_Tesseract> owned(static_cast<S_Tesseract*>(started));
    owned->engine.End();
}

// Sets the calling thread's OpenMP regions serial or parallel for the page about to be
// recognised, from the load average as it stands now. Asked once a page: the runtime's own
// dynamic adjustment reads the load and the affinity mask at every region, hundreds of
// thousands of system calls a page. The setting belongs to the calling thread, the one the
// engine runs on.
void PlanRecogniserThreads() {
    double load = -1.0;
    if (getloadavg(&load, 1) != 1) {
        load = -1.0;
    }
    omp_set_dynamic(0);
    // No active level at all makes every region run on the calling thread alone.
    omp_set_max_active_levels(RecogniseInParallel(load, omp_get_num_procs()) ? 1 : 0);
}

OcrOutcome Recognise(void* started,
                     const OcrImage& image,
                     OcrPageResult& result,
                     const std::function<bool()>& cancelled) {
    tesseract::TessBaseAPI& engine = static_cast<S_Tesseract*>(started)->engine;
    PlanRecogniserThreads();
    // Kept until the engine is cleared below: it reads the picture while it recognises.
    const PixHandle bilevel = BilevelPix(image);
    if (bilevel != nullptr) {
        engine.SetImage(bilevel.get());
    } else {
        engine.SetImage(image.pixels.data(), image.width, image.height, 1, image.stride);
    }
    engine.SetSourceResolution(image.dotsPerInch);
    tesseract::ETEXT_DESC monitor;
    if (cancelled) {
        monitor.cancel = PollCancel;
        monitor.cancel_this = const_cast<std::function<bool()>*>(&cancelled);
    }
    OcrOutcome outcome;
    if (engine.Recognize(&monitor) != 0) {
        outcome.message = cancelled && cancelled() ? "OCR was cancelled" : "OCR of the page failed";
    } else if (const std::unique_ptr<tesseract::ResultIterator> it(engine.GetIterator()); it) {
        ResultCollector collector(result, image.dotsPerInch);
        while (collector.Add(*it) && it->Next(tesseract::RIL_SYMBOL)) {
        }
        collector.Finish();
    }
    // The page's copy of the image, its thresholded form and the recognition results.
    engine.Clear();
    return outcome;
}

constexpr S_OcrModule kTable{Start, End, Recognise};

} // namespace
} // namespace Vantrel::Platform::Ocr

extern "C" __attribute__((visibility("default"))) const void*
qst_module_table(std::uint32_t* version, std::size_t* bytes) {
    return Vantrel::Platform::Module::HandOutTable(Vantrel::Platform::Ocr::kTable, version, bytes);
}
