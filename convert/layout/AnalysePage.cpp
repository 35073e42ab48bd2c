#include "convert/layout/AnalysePage.h"

#include "convert/layout/BaselinePass.h"
#include "convert/layout/FindColumnBoundaries.h"
#include "convert/layout/PageHistograms.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/OcrHook.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

void AnalysePage(S_FixedPosSize_PageContent& pageContent,
                 std::int32_t pageNumber,
                 C_FixedPosSize_Document* document) {
    if (document != nullptr) {
        C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document->GetPage(pageNumber, 0);
        // The result tells the OCR source's own callers what happened; the analysis goes on
        // with whatever items the page holds.
        static_cast<void>(OcrPage(document, pageContent, page));
    }
    ResetColumnHistograms(pageContent);
    BaselinePass(pageContent);
    FindColumnBoundaries(pageContent);
}

} // namespace Vantrel::QST
