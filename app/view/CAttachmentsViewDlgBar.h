#pragma once

#include "app/shell/C_SidePanel.h"
#include "sources/document/DocumentAttachments.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

class C_PDF_Doc;
class C_QST_Frame;

// The attachments side panel: the names of the files embedded in the active PDF, sorted.
// "Save As..." (or a double click) writes the chosen attachment only under the name the user
// confirms in the save dialog, where the embedded name, stripped of its folders, is only the
// suggestion; an attachment is never opened or run. One thread.
class CAttachmentsViewDlgBar : public C_SidePanel {
  public:
    static constexpr int kListId = 1858;
    static constexpr int kSaveId = 1859;
    static constexpr int kRenameId = 1862;
    static constexpr int kRemoveId = 1863;

    explicit CAttachmentsViewDlgBar(QWidget* parent);

    // Empties the list; then, for a PDF with embedded files, lists their names (sorted).
    void FillList(C_PDF_Doc* document);
    // Saves the selected attachment through the save dialog; the file written, or none
    // (cancelled, nothing selected, or the failure told).
    std::optional<std::filesystem::path> SaveSelected();

    [[nodiscard]] QListWidget& List() const { return *list; }
    // The document the list was last filled from (null when none).
    [[nodiscard]] C_PDF_Doc* ShownDocument() const { return shown; }
    // The name the selected attachment is listed under in the document (UTF-8); none when
    // nothing is selected.
    [[nodiscard]] std::optional<std::string> ChosenAttachment() const;
    // "Rename..." and "Remove" beside "Save As...": the frame's commands that rename and
    // remove the selected attachment, their states from the router.
    void AddEditButtons(Ui::CommandBinder& binder);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetUpControls() override;
    void PlaceControls();

    QListWidget* list = nullptr;
    QPushButton* save = nullptr;
    std::vector<QPushButton*> editButtons;
    C_PDF_Doc* shown = nullptr;
    std::vector<S_DocumentAttachment> attachments;
};

// Puts the attachments panel into the frame's panel set (made when first shown), refills it
// when another document window becomes active, and handles "Show Attachments".
void InstallAttachmentsPanel(C_QST_Frame& frame);

} // namespace Vantrel::QST
