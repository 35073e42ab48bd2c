/*
 * Opens a PDF for the navigation verbs and names in one short text where a destination or action
 * leads. TargetText is the entry point: a filled destination decides alone, and only without one
 * is the action looked at by its kind. Both ways meet in PageText, which needs the open document
 * to turn a page reference into a page number.
 */
#include "tools/qst-probe/ProbeNavigation.h"

#include "pdf/reader/C_PDF_PageTree.h"
#include "sources/document/DocumentNavigation.h"
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <stdexcept>

namespace Vantrel::Probe {
namespace {

// A page given as a number is a page index from 0 (remote destinations always, local ones in
// files that wrote an index where a reference belongs).
std::string PageText(const QST::S_PDF_Destination& destination,
                     const QST::C_PDF_Document& document) {
    if (destination.pageType == QST::PdfType::Reference) {
        // The number found in the page tree is printed as it is and counts from 1, unlike
        // pageIndex below. A document without a page tree gives -1 and so prints "page ?", the
        // same as a page that is not found.
        const std::int32_t number = document.PageTree() != nullptr
                                        ? document.PageTree()->FindPageIndex(
                                              destination.pageObject, destination.pageGeneration)
                                        : -1;
        return number > 0 ? "page " + std::to_string(number) : "page ?";
    }
    const std::optional<std::int64_t> index = destination.pageIndex;
    // Index 0 prints "page 1"; a missing or negative index prints "page ?".
    return index && *index >= 0 ? "page " + std::to_string(*index + 1) : "page ?";
}

std::string ActionText(const QST::S_PDF_Action& action, const QST::C_PDF_Document& document) {
    const std::string_view kind = action.Kind();
    // A GoTo without a usable destination matches none of the later kinds either and ends as the
    // empty string.
    if (kind == "GoTo" && action.destination && !action.destination->IsEmpty()) {
        return PageText(*action.destination, document);
    }
    if (kind == "URI") {
        return action.uri;
    }
    // The file part is always printed, with "?" for a missing name, while the page is added only
    // when there is a destination. Page index 2 in a.pdf gives "file a.pdf page 3".
    if (kind == "GoToR") {
        std::string text = "file ";
        text += action.file ? LineText(*action.file) : std::string("?");
        if (action.destination && !action.destination->IsEmpty()) {
            text += ' ';
            text += PageText(*action.destination, document);
        }
        return text;
    }
    if (kind == "Launch" && action.launchFile && action.launchFile->path) {
        return "launch " + LineText(*action.launchFile->path);
    }
    return "";
}

} // namespace

std::unique_ptr<QST::C_PDF_Document> OpenNavigationDocument(std::span<const std::string> args,
                                                            std::size_t positionalCount,
                                                            std::vector<std::string>& positional) {
    const ReaderArgs parsed = ParseReaderArgs(args, positionalCount);
    // Filled before the file is opened, so the caller's list is replaced even when opening then
    // throws. The first entry is the path, so positionalCount must be at least 1.
    positional = parsed.positional;
    auto document = std::make_unique<QST::C_PDF_Document>();
    const std::u16string password(parsed.password.begin(), parsed.password.end());
    if (!document->Open(parsed.positional[0], password, 1)) {
        throw std::runtime_error("cannot open " + parsed.positional[0]);
    }
    return document;
}

std::string TargetText(const QST::S_PDF_Destination& destination,
                       const QST::S_PDF_Action* action,
                       const QST::C_PDF_Document& document) {
    if (!destination.IsEmpty()) {
        return PageText(destination, document);
    }
    return action != nullptr ? ActionText(*action, document) : "";
}

std::string LineText(std::u16string_view text) {
    // The QST qualifier is needed: without it the call would find this function itself and never
    // end.
    return QST::LineText(text);
}

} // namespace Vantrel::Probe
