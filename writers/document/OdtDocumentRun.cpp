/*
 * Carries one layout-writer run into an OpenDocument text. Each page is opened on the document and
 * then on the run formatter; pictures collect in the package meanwhile, and Finish writes the
 * document's parts into that same package. The formatter works on the document member, so the two
 * move from page to page together.
 */
#include "writers/document/OdtDocumentRun.h"

#include "common/MessageCatalogue.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

// runs takes a reference to document, so document has to stay declared ahead of it in the class.
C_OdtRunOutput::C_OdtRunOutput(const IFontTable& fonts, const std::filesystem::path& target)
    : runs(fonts, document), package(target, kOdtMimeType) {}

void C_OdtRunOutput::StartPage(std::int32_t pageNumber,
                               double widthPt,
                               double heightPt,
                               const std::array<double, 4>& margins) {
    document.StartPage(pageNumber);
    document.WriteOdtPageLayout(pageNumber, widthPt, heightPt, margins);
    runs.StartPage();
}

void C_OdtRunOutput::Finish(const S_LayoutWriterRequest& request,
                            bool cancelled,
                            S_LayoutWriterResult& result) {
    const std::string failure = document.FinishOdtPackage(package);
    if (!failure.empty()) {
        std::string text = Platform::Utf16ToUtf8(Common::GetMessageText(65));
        // A catalogue text without the placeholder is used unchanged.
        if (const std::size_t at = text.find("%s"); at != std::string::npos) {
            text.replace(at, 2, request.outputPath.string());
        }
        result.message = text + " (" + failure + ")";
        return;
    }
    result.status = cancelled ? S_LayoutWriterResult::Status::Cancelled
                              : S_LayoutWriterResult::Status::Succeeded;
}

} // namespace Vantrel::QST
