// The page view's Copy and Copy As Image commands.
#include "app/shell/MessageBoxes.h"
#include "app/shell/ScopedWaitCursor.h"
#include "app/shell/ShellStrings.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ClipboardCopies.h"
#include "platform/text/Utf.h"
#include "sources/document/C_Document.h"

namespace Vantrel::QST {

// Both commands turn the selection's areas into text or an image under a wait cursor, and touch
// the clipboard only once that has succeeded. A std::exception thrown on the way becomes an error
// box and a false return. A text copy that finds nothing returns false silently, while an image
// copy that yields nothing tells the user.
bool C_PDF_View::OnCopy() {
    C_Document* source = doc.SourceDocument();
    if (source == nullptr || doc.Selection().Empty()) {
        return false;
    }
    std::string text;
    try {
        const ScopedWaitCursor busy;
        text = SelectionText(*source, doc.Selection().Areas());
    } catch (const std::exception& error) {
        ShowErrorMessage(Platform::Utf8ToUtf16Replacing(error.what()));
        return false;
    }
    if (text.empty()) {
        return false;
    }
    CopyTextToClipboard(text);
    return true;
}

bool C_PDF_View::OnCopyAsImage() {
    C_Document* source = doc.SourceDocument();
    // Stays empty both without a source document and when SelectionImage yields nothing, so the
    // single test below answers both cases with the same message.
    std::optional<QImage> image;
    if (source != nullptr) {
        try {
            const ScopedWaitCursor busy;
            image = SelectionImage(*source, doc.Selection().Areas());
        } catch (const std::exception& error) {
            ShowErrorMessage(Platform::Utf8ToUtf16Replacing(error.what()));
            return false;
        }
    }
    if (!image) {
        ShowInfoMessage(LoadResourceString(kStrNothingCopied));
        return false;
    }
    CopyImageToClipboard(*image);
    ShowInfoMessage(LoadResourceString(kStrAreaCopied));
    return true;
}

} // namespace Vantrel::QST
