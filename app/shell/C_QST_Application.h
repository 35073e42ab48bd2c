#pragma once

#include "app/shell/C_PDF_PasswordDialog.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/OptionalComponents.h"
#include "platform/ui/CommandTarget.h"

#include <memory>
#include <string>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

class C_QST_Frame;

// The viewer's application object: the start-up that builds everything in its fixed order
// (language library, screen metrics, the XPS work folder, the main frame with its bars and
// panels, the settings, the window placement) and the shut-down that undoes it, the last
// command target of the routing (Exit, the Window menu's documents) and the owner of the
// message listener, registered at the very end of start-up, and of the reader's password
// prompt. The QApplication must exist first. One instance per process; one thread.
class C_QST_Application final : public Ui::CommandTarget {
  public:
    C_QST_Application();
    ~C_QST_Application() override;

    // True when the event loop is to run. A failed optional step (a language library, the OCR
    // module) is told once after start-up and leaves the viewer running.
    [[nodiscard]] bool InitInstance();
    // Before InitInstance: the frame is built but not shown (an automation start).
    void SetStartHidden(bool hidden) { startHidden = hidden; }
    [[nodiscard]] bool StartsHidden() const { return startHidden; }
    // Closes the frame (which saves its placement) and takes down what start-up set up; the
    // exit code.
    int ExitInstance();

    [[nodiscard]] C_QST_Frame* Frame() const { return frame.get(); }
    [[nodiscard]] IPasswordPrompt& PasswordPrompt() { return passwordPrompt; }
    // The PDF editing library the edit commands and the documents' snapshots use, connected on
    // the first call (its module is loaded then, so start-up does not map qpdf); null when it
    // is missing or could not be connected, which the first call tells the user.
    [[nodiscard]] Platform::PdfEdit::PdfEditLibrary* PdfEditing();
    [[nodiscard]] const S_OptionalComponents& Components() const { return components; }
    // The text of the failures told after start-up; empty when everything started.
    [[nodiscard]] const std::u16string& FailureReport() const { return failureReport; }

  private:
    void PrepareXpsWorkFolder();
    void LoadPrivateFonts();
    void ReportFailuresOnce();
    void ConnectPdfEditing();

    QSTW::MessageListener m_Listener;
    C_QST_PasswordPrompt passwordPrompt;
    S_OptionalComponents components;
    std::u16string failureReport;
    std::unique_ptr<Platform::PdfEdit::PdfEditLibrary> pdfEditing;
    bool pdfEditingTried = false;
    std::unique_ptr<C_QST_Frame> frame;
    bool listenerRegistered = false;
    bool startHidden = false;
};

// The main frame while the application runs, else null.
[[nodiscard]] C_QST_Frame* MainFrame();

} // namespace Vantrel::QST
