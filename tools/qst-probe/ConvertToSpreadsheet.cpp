/*
 * Turns the workbook options of the command line into one spreadsheet run and its exit code.
 * ReadSpreadsheetOption gathers the options into a struct; ConvertToSpreadsheet then opens the
 * source, fills a request from that struct and hands both to a session. A custom template travels
 * another way: it is loaded into the source's own document, which the session works on and which
 * holds the proposed column lines afterwards. A run therefore ends either with lines proposed and
 * printed, or with a conversion that failed, finished or was cancelled.
 */
#include "tools/qst-probe/ConvertToSpreadsheet.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ExcelTemplateFile.h"
#include "convert/model/IConversionSource.h"
#include "platform/process/StopRequest.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ConvertSteps.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/sheet/C_SpreadsheetSession.h"

#include <iostream>

namespace Vantrel::Probe {

namespace {

// The match is exact and any other text means Xlsx, so the extension must already be in lower
// case: ".XLS" would select Xlsx.
QST::SpreadsheetFileKind KindOf(std::string_view extension) {
    return extension == ".xls"   ? QST::SpreadsheetFileKind::Biff
           : extension == ".ods" ? QST::SpreadsheetFileKind::Ods
                                 : QST::SpreadsheetFileKind::Xlsx;
}

// What the learning pass of a custom template proposed: the column lines printed as
// "lines N: X0 X1 ..." with the page that gave them, or a note that no page gave lines.
void PrintProposedLines(const QST::ExcelParams& params, std::int32_t page) {
    std::cout << "lines " << params.KVLines << ":";
    // KVLines bounds the reading of aVLines, so a count of 0 or -1 prints the heading with no
    // positions after it.
    for (std::int32_t i = 0; i < params.KVLines; ++i) {
        std::cout << ' ' << params.aVLines[static_cast<std::size_t>(i)];
    }
    std::cout << '\n';
    if (page > 0) {
        std::cout << "from page " << page << '\n';
    } else {
        std::cout << "no page gave column lines\n";
    }
}

} // namespace

// On success `index` rests on the last argument used, the option itself or its value; on false it
// has not moved.
bool ReadSpreadsheetOption(std::span<const std::string> args,
                           std::size_t& index,
                           S_SpreadsheetArgs& out) {
    const std::string& name = args[index];
    if (name == "--excel-special") {
        out.excelSpecial = true;
        return true;
    }
    if (name == "--sheet-per-page") {
        out.sheetPerPage = true;
        return true;
    }
    // The two flags are handled above because they may be the last argument. From here on an
    // option needs a value, and one without it gets the same false as an unknown name.
    if (index + 1 >= args.size()) {
        return false;
    }
    if (name == "--start-cell") {
        out.startCell = args[++index];
    } else if (name == "--sheet") {
        out.sheetName = args[++index];
    } else if (name == "--template") {
        out.templateFile = args[++index];
    } else if (name == "--save-template") {
        out.savedTemplate = args[++index];
    } else {
        return false;
    }
    return true;
}

int ConvertToSpreadsheet(const S_FileOutArgs& args,
                         const S_SpreadsheetArgs& sheet,
                         std::string_view extension) {
    const QST::SpreadsheetFileKind kind = KindOf(extension);
    const std::unique_ptr<QST::IConversionSource> source = OpenSourceOrReport(args.file);
    if (source == nullptr) {
        return kExitFailed;
    }
    QST::S_SpreadsheetRequest request;
    request.outputPath = args.out;
    request.kind = kind;
    // Checked before the session exists, so a refused combination writes no output.
    if ((sheet.excelSpecial || sheet.sheetPerPage) && kind != QST::SpreadsheetFileKind::Xlsx) {
        std::cerr << "error: the workbook options need an .xlsx output\n";
        return kExitFailed;
    }
    request.excel.excelSpecial = sheet.excelSpecial;
    request.excel.startCell = sheet.startCell;
    request.excel.sheetName = Platform::Utf8ToUtf16Replacing(sheet.sheetName);
    request.excel.sheetPerPage = sheet.sheetPerPage;
    // A workbook is shown when done, as the environment's office settings allow.
    request.excel.showResult = true;
    request.excel.office = Platform::Office::OfficeSettingsFromEnvironment();
    if (sheet.templateFile) {
        QST::C_FixedPosSize_Document& document = source->Document();
        if (!QST::LoadExcelParams(*sheet.templateFile, document)) {
            std::cerr << "error: cannot read the template " << *sheet.templateFile << '\n';
            return kExitFailed;
        }
        // Set only once the template has loaded. A count of 3 read from the file is kept, while 0
        // becomes -1 below.
        document.customExcelMode = 1;
        // A template read back without lines holds none (its empty line list lowers the count
        // to 0): it is not measured yet either, and the run measures it.
        if (document.excelParams.KVLines < 1) {
            document.excelParams.KVLines = -1;
        }
    }
    // The range is resolved against the page count, so the source must be open by now.
    if (args.pages) {
        request.pages = ParsePageRange(*args.pages, source->PageCount());
    }
    TerminalPageProgress progress(4);
    request.progress = progress.OnTerminal();
    request.cancelRequested = [] { return Platform::Process::StopRequested(); };
    // The session works on the source owned here, which is declared earlier and so outlives it.
    QST::C_SpreadsheetSession session(*source);
    const QST::S_SpreadsheetResult result = session.Convert(request);
    // Printed before the outcome is examined, so that a failed run shows its warnings and notes
    // too.
    PrintWarnings(result.warnings);
    for (const std::string& note : result.notes) {
        std::cerr << "note: " << note << '\n';
    }
    // Tested ahead of success or failure because a measuring run ends here with its own exit code.
    // Without a save path the lines are only printed.
    if (result.templateLearned) {
        PrintProposedLines(source->Document().excelParams, result.templatePage);
        if (sheet.savedTemplate &&
            !QST::SaveCustomExcelTemplate(*sheet.savedTemplate, &source->Document())) {
            std::cerr << "error: cannot save the template " << *sheet.savedTemplate << '\n';
            return kExitFailed;
        }
        return kExitOk;
    }
    if (!result.Succeeded()) {
        return ReportFailure(result.message);
    }
    // Cancellation is told apart only among results that passed the check above; a failed one has
    // already returned.
    return result.status == QST::S_SpreadsheetResult::Status::Cancelled ? kExitCancelled : kExitOk;
}

} // namespace Vantrel::Probe
