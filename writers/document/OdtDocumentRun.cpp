#include "writers/document/OdtDocumentRun.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/BuildFlowLayout.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IFontTable.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/ScopedSwitch.h"
#include "platform/text/Utf.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/LayoutWriterPages.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

constexpr std::int32_t kStepsPerPage = 4;
// The largest space kept above a paragraph: a wider gap is a layout break, not spacing.
constexpr double kMaxSpaceBeforePt = 72.0;

std::string SpaceBefore(double points) {
    const auto tenths = static_cast<std::int64_t>(std::clamp(points, 0.0, kMaxSpaceBeforePt) * 10);
    return "fo:margin-top=\"" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
           "pt\" fo:margin-bottom=\"0pt\"";
}

// Writes one page's flow blocks as paragraphs.
class C_OdtPageText {
  public:
    C_OdtPageText(C_OdtDocument& odt, const IFontTable& fonts) : odt(odt), fonts(fonts) {}

    void Write(S_FixedPosSize_TextItem* first, std::size_t budget) {
        for (S_FixedPosSize_TextItem* v = first; v != nullptr && budget > 0;
             v = v->next, --budget) {
            if (v->selected != 0 && v->isGraphic == 0 && v->empty == 0 && v->angle == 0 &&
                !ItemText(*v).empty()) {
                WriteItem(*v);
            }
        }
    }

  private:
    void StartParagraph(const S_FixedPosSize_TextItem& item) {
        const double gap = paragraphOpen ? item.top - lastBaseline : 0.0;
        odt.AddOdtParagraphStyle(SpaceBefore(gap));
        odt.AddOdtParagraph("");
        paragraphOpen = true;
        currentFont = -1;
        block = FlowBlock(item);
    }

    // The item's characters, font run by font run (a run never splits a surrogate pair, as
    // both halves carry one font). Items of one block are joined by a blank.
    void WriteItem(const S_FixedPosSize_TextItem& item) {
        const std::u16string_view text = ItemText(item);
        if (!paragraphOpen || FlowBlock(item) != block || FlowBlock(item) < 0) {
            StartParagraph(item);
        } else if (!endedWithBlank && text.front() != u' ') {
            odt.AppendOdtText(u" ");
        }
        std::size_t runStart = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const std::int32_t fontId =
                i < text.size() && i < item.fontIds.size() ? item.fontIds[i] : 0;
            if (i == text.size() || fontId != currentFont) {
                if (i > runStart) {
                    odt.AppendOdtText(text.substr(runStart, i - runStart));
                }
                if (i < text.size()) {
                    OpenRun(fontId);
                }
                runStart = i;
            }
        }
        endedWithBlank = text.back() == u' ';
        lastBaseline = item.baseline;
    }

    void OpenRun(std::int32_t fontId) {
        S_OdtRunStyle style;
        if (const S_FixedPosSize_FontTableEntry* entry = fonts.Find(fontId)) {
            style.fontName = entry->faceName;
            style.fontName2 = entry->secondFaceName;
            style.size = entry->size;
            style.colour = 0xFF000000U | (entry->textColour & 0x00FFFFFFU);
        }
        odt.OpenOdtSpan(odt.WriteOdtTextStyle(style));
        currentFont = fontId;
    }

    C_OdtDocument& odt;
    const IFontTable& fonts;
    bool paragraphOpen = false;
    bool endedWithBlank = false;
    std::int32_t currentFont = -1;
    std::int32_t block = -1;
    double lastBaseline = 0.0;
};

class C_OdtRun {
  public:
    C_OdtRun(IConversionSource& source, const S_LayoutWriterRequest& request)
        : source(source), document(source.Document()), request(request) {}

    void Execute(S_LayoutWriterResult& result);
    [[nodiscard]] std::int32_t Stage() const { return stage; }

  private:
    void WritePage(std::int32_t pageNumber);
    void Progress(std::int32_t position) {
        if (request.progress != nullptr) {
            request.progress->SetPosition(position);
        }
    }

    IConversionSource& source;
    C_FixedPosSize_Document& document;
    const S_LayoutWriterRequest& request;
    C_OdtDocument odt;
    std::int32_t stage = 0;
};

void C_OdtRun::WritePage(std::int32_t pageNumber) {
    const S_PreparedPage page = PreparePageForWriting(source, pageNumber);
    odt.StartPage(pageNumber);
    odt.WriteOdtPageLayout(pageNumber, page.extent.widthPt, page.extent.heightPt,
                           document.options.WordPageMargins);
    if (page.content != nullptr) {
        S_FixedPosSize_TextItem* first = BuildFlowLayout(*page.content, page.pageObject, false);
        C_OdtPageText text(odt, *document.fontTable);
        text.Write(first, page.content->ItemCount() + 1);
    }
    odt.EndOdtPage();
}

void C_OdtRun::Execute(S_LayoutWriterResult& result) {
    const std::vector<std::int32_t> pages = LayoutWriterPageList(request.pages, document.pageCount);
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        request.progress->Show();
    }
    bool cancelled = false;
    for (std::size_t i = 0; i < pages.size() && !cancelled; ++i) {
        stage = pages[i];
        Progress(static_cast<std::int32_t>(i) * kStepsPerPage);
        WritePage(pages[i]);
        Progress(static_cast<std::int32_t>(i) * kStepsPerPage + 3);
        ++result.pagesWritten;
        source.ReleasePage(pages[i]);
        cancelled = request.cancelRequested && request.cancelRequested();
    }
    stage = kLayoutRunAfterPages + (pages.empty() ? 0 : pages.back());
    const std::string failure = odt.FinishOdtPackage(request.outputPath);
    if (!failure.empty()) {
        std::string text = Platform::Utf16ToUtf8(Common::GetMessageText(65));
        if (const std::size_t at = text.find("%s"); at != std::string::npos) {
            text.replace(at, 2, request.outputPath.string());
        }
        result.message = text + " (" + failure + ")";
        return;
    }
    Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
    result.status = cancelled ? S_LayoutWriterResult::Status::Cancelled
                              : S_LayoutWriterResult::Status::Succeeded;
}

} // namespace

S_LayoutWriterResult WriteOdtDocument(IConversionSource& source,
                                      const S_LayoutWriterRequest& request) noexcept {
    S_LayoutWriterResult result;
    std::int32_t stage = 0;
    try {
        if (!source.Document().fontTable) {
            result.message = "the document has no font table";
            return result;
        }
        const ScopedSwitch<std::uint8_t> documentWriter(g_bDocumentWriterConversion, 1);
        const ScopedSwitch<std::uint8_t> spreadsheet(g_bSpreadsheetConversion, 0);
        C_OdtRun run(source, request);
        try {
            run.Execute(result);
        } catch (...) {
            stage = run.Stage();
            throw;
        }
    } catch (const std::exception& e) {
        result = S_LayoutWriterResult{};
        result.message = LayoutRunFailureText(stage, e.what());
    } catch (...) {
        result = S_LayoutWriterResult{};
        result.message = LayoutRunFailureText(stage, "");
    }
    return result;
}

} // namespace Vantrel::QST
