#include "tools/qst-probe/ProbeNavigation.h"

#include "pdf/reader/C_PDF_PageTree.h"
#include "pdf/reader/PdfTextString.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <stdexcept>

namespace Vantrel::Probe {
namespace {

// A page given as a number is a page index from 0 (remote destinations always, local ones in
// files that wrote an index where a reference belongs).
std::string PageText(const QST::S_PDF_Object& page, const QST::C_PDF_Document& document) {
    if (page.Is(QST::PdfType::Reference)) {
        const std::int32_t number =
            document.PageTree() != nullptr
                ? document.PageTree()->FindPageIndex(page.objectNumber, page.generation)
                : -1;
        return number > 0 ? "page " + std::to_string(number) : "page ?";
    }
    const auto index = page.Is(QST::PdfType::Number) ? page.GetInteger() : std::nullopt;
    return index && *index >= 0 ? "page " + std::to_string(*index + 1) : "page ?";
}

std::string FileText(const QST::S_PDF_Object* file) {
    if (file == nullptr) {
        return "?";
    }
    if (file->Is(QST::PdfType::String)) {
        return LineText(QST::DecodePdfTextString(file->Payload()));
    }
    for (const char* key : {"UF", "F"}) {
        const QST::S_PDF_Object* text = file->Lookup(key);
        if (text != nullptr && text->Is(QST::PdfType::String)) {
            return LineText(QST::DecodePdfTextString(text->Payload()));
        }
    }
    return "?";
}

std::string ActionText(const QST::S_PDF_Action& action, const QST::C_PDF_Document& document) {
    const std::string_view kind = action.Kind();
    if (kind == "GoTo" && action.destination && !action.destination->IsEmpty()) {
        return PageText(*action.destination->page, document);
    }
    if (kind == "URI") {
        const QST::S_PDF_Object* uri = action.Value("URI");
        return uri != nullptr && uri->Is(QST::PdfType::String) ? std::string(uri->Text()) : "";
    }
    if (kind == "GoToR") {
        std::string text = "file " + FileText(action.Value("F"));
        if (action.destination && !action.destination->IsEmpty()) {
            text += " " + PageText(*action.destination->page, document);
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
    positional = parsed.positional;
    auto document = std::make_unique<QST::C_PDF_Document>();
    const std::u16string password(parsed.password.begin(), parsed.password.end());
    if (!document->Open(parsed.positional[0], password, 1)) {
        throw std::runtime_error("cannot open " + parsed.positional[0]);
    }
    return document;
}

std::string TargetText(const QST::S_PDF_Destination& destination,
                       const std::optional<QST::S_PDF_Action>& action,
                       const QST::C_PDF_Document& document) {
    if (!destination.IsEmpty()) {
        return PageText(*destination.page, document);
    }
    return action ? ActionText(*action, document) : "";
}

std::string LineText(std::u16string_view text) {
    std::u16string line(text);
    for (char16_t& unit : line) {
        if (unit < 0x20) {
            unit = u' ';
        }
    }
    return Platform::Utf16ToUtf8(line);
}

} // namespace Vantrel::Probe
