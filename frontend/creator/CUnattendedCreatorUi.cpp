/*
 * Answers each dialog request at once without waiting for anyone; only the wizard fails, since the
 * other answers let a creation go on.
 */
#include "frontend/creator/CUnattendedCreatorUi.h"

#include "common/MessageReporting.h"

namespace Vantrel::TRN {

CError CUnattendedCreatorUi::ShowSaveAsDialog(Common::NativeWindow,
                                              std::u16string&,
                                              KRD::IOptions&,
                                              COptions&) {
    return {};
}

ReplaceChoice CUnattendedCreatorUi::ConfirmReplace(Common::NativeWindow, std::u16string_view) {
    return ReplaceChoice::NewName;
}

CError CUnattendedCreatorUi::ShowWizard(KRD::IOptions&, Common::NativeWindow) {
    // Reported here because the returned error carries no text of its own.
    Common::ReportText(u"The security wizard needs a display: the PDF was not created.", 0);
    return {kUnknownError, 0, 0};
}

std::unique_ptr<ISplashWindow> CUnattendedCreatorUi::ShowSplash(Common::NativeWindow) {
    return nullptr;
}

} // namespace Vantrel::TRN
