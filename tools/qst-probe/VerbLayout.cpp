/*
 * Prints the result of the layout analysis for chosen pages of a PDF. The arguments are checked
 * before the document is opened, except the page range, whose limits need the page count. Each
 * page is then drawn into a content object, selected whole, analysed and passed to one of two
 * builders. Drawing, analysis, building and printing all work on that one content object, which is
 * why the builders' return values can be dropped. A page is released before the next one is drawn.
 */
#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildFlowLayout.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SelectWholePage.h"
#include "tools/qst-probe/ProbeLayoutLines.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::Probe {

namespace {

enum class LayoutKind { Flow, Grid };

struct LayoutArgs {
    std::string file;
    std::optional<std::string> pages;
    LayoutKind kind = LayoutKind::Flow;
};

// Takes the options and the file in any order. A second file, a second --pages or a --pages with
// nothing after it matches no earlier branch and ends in the last one as a usage error.
LayoutArgs ParseLayoutArgs(std::span<const std::string> args) {
    LayoutArgs parsed;
    // Kept apart from parsed.kind, which already starts as Flow and so could not show that no kind
    // was given.
    std::optional<LayoutKind> kind;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--flow" || arg == "--grid") {
            if (kind) {
                throw UsageError("give one of --flow and --grid");
            }
            kind = arg == "--flow" ? LayoutKind::Flow : LayoutKind::Grid;
        } else if (arg == "--pages" && i + 1 < args.size() && !parsed.pages) {
            // Steps over the range as well, so that "1-4" is not taken for the file on the next
            // turn.
            parsed.pages = args[++i];
        } else if (!arg.starts_with("--") && parsed.file.empty()) {
            parsed.file = arg;
        } else {
            throw UsageError("unexpected argument '" + arg + "'");
        }
    }
    if (parsed.file.empty() || !kind) {
        throw UsageError("expected FILE and one of --flow and --grid");
    }
    parsed.kind = *kind;
    return parsed;
}

std::string PageLayoutLines(ProbeTextDocument& probe, std::int32_t pageNumber, LayoutKind kind) {
    QST::S_FixedPosSize_PageContent* content = probe.DrawnItems(pageNumber);
    // The empty text leaves the page's header line standing alone.
    if (content == nullptr) {
        return {};
    }
    QST::SelectWholePage(*content);
    QST::C_FixedPosSize_Document& document = probe.Document();
    QST::AnalysePage(*content, pageNumber, &document);
    if (kind == LayoutKind::Flow) {
        static_cast<void>(BuildFlowLayout(*content, document.GetPage(pageNumber, 0), false));
        return FlowLines(*content);
    }
    static_cast<void>(QST::BuildReadingGrid(*content, &document));
    return GridLines(*content);
}

} // namespace

// `layout FILE [--pages RANGE] --flow|--grid`: every page of the range (all pages without one)
// after a "page N" line, analysed as a conversion analyses it: the flow layout's result list, or
// the reading grid's rows. A page that cannot be read prints no lines.
int RunLayoutVerb(std::span<const std::string> args) {
    const LayoutArgs parsed = ParseLayoutArgs(args);
    ProbeTextDocument probe(parsed.file);
    std::vector<std::int32_t> pages;
    if (parsed.pages) {
        pages = ParsePageRange(*parsed.pages, probe.PageCount());
    } else {
        // Pages count from 1, so the last one equals the page count.
        for (std::int32_t page = 1; page <= probe.PageCount(); ++page) {
            pages.push_back(page);
        }
    }
    for (const std::int32_t page : pages) {
        std::cout << "page " << page << '\n';
        if (!probe.HasPage(page)) {
            continue;
        }
        std::cout << PageLayoutLines(probe, page, parsed.kind);
        probe.ReleasePage(page);
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
