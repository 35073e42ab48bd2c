// qst-probe stamp IN.pdf OUT.pdf --text TEXT|--image FILE [--pages RANGE] [--behind]: one user
// watermark drawn on the document by the creation library's watermark routine: the text (in
// the stored watermark's font, size, colour, angle, position and opacity) or the image (at the
// stored size and place), on the pages of RANGE (every page by default), in front of the page
// content or behind it. The first watermark of the stored creation options gives everything
// not on the command line (a new watermark's defaults when none is stored). The routine's log
// goes to stderr; a failure ends with "error: TEXT (code N, EEC 0x..., SEC 0x...)" and exit 3
// and leaves no OUT. OUT is never replaced.
#include "common/TempFolder.h"
#include "creator/library/PostProcessOptions.h"
#include "creator/postprocess/QPAddUserWatermark.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeCreation.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace Vantrel::Probe {

namespace {

struct StampArguments {
    std::vector<std::string> files;
    std::string text;
    std::string image;
    std::string pages = "1-";
    bool hasText = false;
    bool behind = false;
};

StampArguments ParseStampArguments(std::span<const std::string> args) {
    StampArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--text" && hasValue) {
            parsed.text = args[++i];
            parsed.hasText = true;
        } else if (args[i] == "--image" && hasValue) {
            parsed.image = args[++i];
        } else if (args[i] == "--pages" && hasValue) {
            parsed.pages = args[++i];
        } else if (args[i] == "--behind") {
            parsed.behind = true;
        } else if (args[i].starts_with("--")) {
            throw UsageError("unknown option " + args[i]);
        } else {
            parsed.files.push_back(args[i]);
        }
    }
    if (parsed.files.size() != 2) {
        throw UsageError("stamp needs IN.pdf and OUT.pdf");
    }
    if (parsed.hasText == !parsed.image.empty()) {
        throw UsageError("stamp needs either --text TEXT or --image FILE");
    }
    return parsed;
}

void PrintStepLog(KRD::PostProcessLogLevel level, const std::string& text, const KRD::CError&) {
    if (level != KRD::PostProcessLogLevel::Information) {
        std::cerr << text << '\n';
    }
}

} // namespace

int RunStampVerb(std::span<const std::string> args) {
    const StampArguments parsed = ParseStampArguments(args);
    const std::filesystem::path in = parsed.files[0];
    const std::filesystem::path out = parsed.files[1];
    std::error_code error;
    if (std::filesystem::exists(out, error)) {
        std::cerr << "error: " << out.string() << " exists already\n";
        return kExitFailed;
    }
    OptionsPointer options;
    if (const KRD::CError failed = LoadStoredOptions(options); failed.code != 0) {
        return CreationFailed(failed);
    }
    if (options->GetWatermarkCount() == 0) {
        (void)options->InsertWatermark();
    }
    KRD::S_WatermarkList list;
    if (const KRD::CError failed = KRD::WatermarkListFrom(*options, list); failed.code != 0) {
        return CreationFailed(failed);
    }
    KRD::S_WatermarkOptions watermark = list.watermarks.front();
    watermark.pages = Platform::Utf8ToUtf16Replacing(parsed.pages);
    watermark.background = parsed.behind ? 1 : 0;
    if (parsed.hasText) {
        watermark.type = 0;
        watermark.textSubtype = 1;
        watermark.text = Platform::Utf8ToUtf16Replacing(parsed.text);
    } else {
        watermark.type = 1;
        watermark.fileSubtype = 0;
        watermark.filePath = Platform::Utf8ToUtf16Replacing(parsed.image);
    }
    list.watermarks = {watermark};

    KRD::PostProcessContext context;
    context.log = PrintStepLog;
    context.tempFolder = Common::GetTempFolder();
    KRD::CQuickPDF q;
    if (const KRD::CError failed = KRD::QPInit(q, context.tempFolder, context); failed.code != 0) {
        return CreationFailed(failed);
    }
    if (q.LoadFromFile(in) == 0) {
        std::cerr << "error: cannot open " << in.string() << ": " << q.LastError() << '\n';
        return kExitFailed;
    }
    const KRD::CError result = KRD::QPAddUserWatermark(q, out, list, context);
    if (result.code != 0) {
        std::filesystem::remove(out, error);
        return CreationFailed(result);
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
