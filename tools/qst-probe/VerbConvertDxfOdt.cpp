/*
 * Turns the command line of a conversion to a drawing, text, presentation or publication file into
 * one request for the layout writer and returns the writer's outcome as an exit code. The output
 * extension is mapped to a Kind first, because the Kind decides which option reader the shared
 * argument parser calls back. Those readers fill local variables through references, and nothing
 * is copied into the request until parsing has finished and the source is open. The page range
 * comes last, as it is checked against the opened source's page count. Bad options leave as a
 * UsageError, a source that does not open as the failure exit code.
 */
#include "tools/qst-probe/VerbConvertDxfOdt.h"

#include "convert/model/ConversionOptionRanges.h"
#include "platform/office/S_OfficeSettings.h"
#include "tools/qst-probe/ConvertSteps.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"
#include "tools/qst-probe/ProbeOcr.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/document/C_LayoutDocumentWriter.h"

#include <charconv>

namespace Vantrel::Probe {

namespace {

enum class Kind { Dxf, Dwg, Odt, Pptx, Odg };

// The publication's mode without --publisher-mode: one text box per page.
constexpr std::int32_t kDefaultPublisherMode = 3;

// Whatever is not one of the four tested extensions becomes Odg, so the caller must pass a
// supported extension in lower case: ".DXF" would be taken for a publication.
Kind KindOf(std::string_view extension) {
    return extension == ".dxf"    ? Kind::Dxf
           : extension == ".dwg"  ? Kind::Dwg
           : extension == ".odt"  ? Kind::Odt
           : extension == ".pptx" ? Kind::Pptx
                                  : Kind::Odg;
}

// Accepts the text only when from_chars consumes all of it, so "2.5mm", an empty string and a
// leading space or plus sign are refused. The decimal sign is a point whatever the locale. `what`
// only names the value in the error message.
double ParseNumber(const std::string& text, const char* what) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        throw UsageError(std::string("bad ") + what + " '" + text + "'");
    }
    return value;
}

struct DrawingArgs {
    bool rgb = false;
    QST::S_DxfOptions options;
};

// Returns true when the option at `i` was consumed and false when no value follows it. A name or
// value that fits no branch throws. After an option with a value, `i` rests on that value, not
// behind it.
bool ReadDrawingOption(std::span<const std::string> all, std::size_t& i, DrawingArgs& drawing) {
    const std::string& name = all[i];
    // The two switches take no value, so they are tested before the check for a following argument
    // and may stand last on the command line. The conditional picks the field that the assignment
    // sets.
    if (name == "--zero-width-lines" || name == "--merge-segments") {
        (name == "--zero-width-lines" ? drawing.options.zeroWidthLines
                                      : drawing.options.mergeSegments) = true;
        return true;
    }
    if (i + 1 >= all.size()) {
        return false;
    }
    const std::string& value = all[i + 1];
    if (name == "--colours" && (value == "standard" || value == "rgb")) {
        drawing.rgb = value == "rgb";
    } else if (name == "--units" && (value == "mm" || value == "inch")) {
        drawing.options.unitsMM = value == "mm";
    } else if (name == "--scale") {
        drawing.options.scale = ParseNumber(value, "scale");
        // The range is tested here so that a scale such as 0 ends as a usage error before the
        // source is opened.
        if (!QST::kAcadScaleRange.Contains(drawing.options.scale)) {
            throw UsageError("the scale lies between 0.00001 and 100000");
        }
    } else if (name == "--insert" && value.find(',') != std::string::npos) {
        // The split is at the first comma: "5,7.5" gives X 5 and Y 7.5. In "1,2,3" the second part
        // is "2,3", which ParseNumber refuses, as it does the empty part of "5,".
        const std::size_t comma = value.find(',');
        drawing.options.insertionX = ParseNumber(value.substr(0, comma), "insertion point");
        drawing.options.insertionY = ParseNumber(value.substr(comma + 1), "insertion point");
    } else {
        throw UsageError("bad value '" + value + "' for " + name);
    }
    ++i;
    return true;
}

// `--method standard|frames` of the OpenDocument text.
bool ReadTextOption(std::span<const std::string> all, std::size_t& i, bool& framesMode) {
    // Another option, or a method without a value, is left to the parser by returning false, with
    // `i` unmoved.
    if (all[i] != "--method" || i + 1 >= all.size()) {
        return false;
    }
    const std::string& value = all[i + 1];
    if (value != "standard" && value != "frames") {
        throw UsageError("unknown method '" + value + "' for an OpenDocument text");
    }
    framesMode = value == "frames";
    ++i;
    return true;
}

// `--publisher-mode object|paragraph|standard` of the publication.
bool ReadPublisherOption(std::span<const std::string> all, std::size_t& i, std::int32_t& mode) {
    if (all[i] != "--publisher-mode" || i + 1 >= all.size()) {
        return false;
    }
    const std::string& value = all[i + 1];
    if (value == "object") {
        mode = 1;
    } else if (value == "paragraph") {
        mode = 2;
    } else if (value == "standard") {
        mode = 3;
    } else {
        throw UsageError("unknown publisher mode '" + value + "'");
    }
    ++i;
    return true;
}

} // namespace

int RunConvertDxfOdt(std::span<const std::string> args, std::string_view extension) {
    const Kind kind = KindOf(extension);
    DrawingArgs drawing;
    bool framesMode = false;
    std::int32_t publisherMode = kDefaultPublisherMode;
    const S_FileOutArgs parsed =
        ParseFileOutArgs(args, [&](std::span<const std::string> all, std::size_t& i) {
            switch (kind) {
            case Kind::Odt:
                return ReadTextOption(all, i, framesMode);
            case Kind::Odg:
                return ReadPublisherOption(all, i, publisherMode);
            case Kind::Pptx:
                return false;
            default:
                return ReadDrawingOption(all, i, drawing);
            }
        });
    // Declared before the source, so it is destroyed after it.
    const ProbeOcr ocr(parsed.ocrMode, nullptr);
    const std::unique_ptr<QST::IConversionSource> source = OpenSourceOrReport(parsed);
    if (source == nullptr) {
        return kExitFailed;
    }
    QST::S_LayoutWriterRequest request;
    request.outputPath = parsed.out;
    request.odtOutput = kind == Kind::Odt;
    request.framesMode = framesMode;
    request.powerPointMode = kind == Kind::Pptx ? 2 : 0;
    request.publisherMode = kind == Kind::Odg ? publisherMode : 0;
    request.office = Platform::Office::OfficeSettingsFromEnvironment();
    if (kind == Kind::Dxf || kind == Kind::Dwg) {
        // Target and colours share one number: DXF gives 1 with standard colours and 2 with RGB,
        // DWG gives 3 and 4. For the other kinds the field keeps its default.
        request.dxfKind = (kind == Kind::Dwg ? 3 : 1) + (drawing.rgb ? 1 : 0);
        request.dxfOptions = drawing.options;
    }
    if (parsed.pages) {
        request.pages = ParsePageRange(*parsed.pages, source->PageCount());
    }
    TerminalPageProgress progress(4);
    request.progress = progress.OnTerminal();
    const QST::C_LayoutDocumentWriter writer(*source, request);
    return ReportLayoutWriterResult(writer.Result());
}

} // namespace Vantrel::Probe
