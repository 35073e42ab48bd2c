// The exports of the creator library qsTRNCreatorDll (TRNExports.h): the work of PdfCreation.h
// with the dialogs of this process (Qt when a QApplication runs, else unattended).
#include "frontend/creator/PdfCreation.h"
#include "frontend/creator/TRNExports.h"
#include "frontend/creator/ui/CQtCreatorUi.h"

namespace Vantrel::TRN {

bool DOC2PDF(Common::NativeWindow parent,
             const std::u16string& source,
             std::u16string& pdfFile,
             TAppType appType,
             TCreateSecurePDF secure,
             std::u16string& userPassword,
             std::u16string& ownerPassword,
             const Platform::Process::AbortEvent* abortEvent,
             IProgressListener* listener) {
    return CreatePdfFromDocument(CreatorUiForProcess(), parent, source, pdfFile, appType, secure,
                                 userPassword, ownerPassword, abortEvent, listener);
}

bool PS2PDF(Common::NativeWindow parent,
            const std::u16string& psFile,
            const std::u16string& documentName,
            std::u16string& pdfFile,
            TAppType appType,
            IProgressListener* listener) {
    return CreatePdfFromPostScript(CreatorUiForProcess(), parent, psFile, documentName, pdfFile,
                                   appType, listener);
}

} // namespace Vantrel::TRN
