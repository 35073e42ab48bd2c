#include "convert/model/IProgressSink.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"
#include "tools/qst-probe/ProbeOcr.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/sheet/ExportPagesAsText.h"

#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vantrel::Probe {

// `text FILE OUT.txt [--pages RANGE] [--ocr MODE] [--password PW]`: the pages (all without a range)
// written as the plain text export writes them, picture pages read by OCR as the mode (default: the
// options') asks; exit 0 done, 3 when the document or the file failed (one "error:" line).
int RunTextVerb(std::span<const std::string> args) {
    const S_FileOutArgs parsed = ParseFileOutArgs(args);
    const ProbeOcr ocr(parsed.ocrMode, nullptr);
    ProbeTextDocument probe(parsed.file, parsed.password);
    std::vector<std::int32_t> pages;
    if (parsed.pages) {
        pages = ParsePageRange(*parsed.pages, probe.PageCount());
    }
    TerminalPageProgress terminal(1);
    QST::NullProgressSink silent;
    QST::IProgressSink& progress =
        ::isatty(STDERR_FILENO) != 0 ? static_cast<QST::IProgressSink&>(terminal) : silent;
    const QST::C_TextExportBuffer buffer =
        QST::WritePagesAsText(parsed.out, probe.Source(), progress, pages);
    if (!buffer.fileWritten) {
        std::cerr << "error: " << buffer.message << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
