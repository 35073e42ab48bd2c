/*
 * Connects the text and image stamp panels to the drawing functions. InstallStampCommands
 * registers a factory for each panel and a handler for each command. An apply command reads the
 * stamp and the page list from its panel, checks them against the active view and passes them
 * through RunEdit to DrawTextStamp or DrawImageStamp, whose returned text is empty on success.
 */
#include "app/tools/StampCommands.h"

#include "app/edit/EditCommandParts.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/tools/StampPanels.h"
#include "app/view/C_PDF_View.h"
#include "platform/ui/FileDialogs.h"

#include <QDockWidget>

namespace Vantrel::QST {

namespace {

// Null when there is no panel at this index or it is of another type; the commands then do
// nothing.
template <typename Panel> Panel* MadePanel(C_QST_Frame& frame, int index) {
    return dynamic_cast<Panel*>(frame.SideBars().MadePanel(index));
}

void ApplyTextStamp(C_QST_Frame& frame) {
    auto* panel = MadePanel<CWatermarkTextDlgBar>(frame, kTextStampPanel);
    C_PDF_View* view = EditableView();
    if (panel == nullptr || view == nullptr) {
        return;
    }
    const S_TextStamp stamp = panel->Stamp();
    if (stamp.text.empty()) {
        return;
    }
    const int count = PageCountOf(*view);
    const std::vector<int> pages = panel->PageList(view->ShownPage(), count);
    // An empty list draws nothing, and neither does one with more entries than the document has
    // pages, such as 4 entries for 3 pages.
    if (pages.empty() || static_cast<int>(pages.size()) > count) {
        return;
    }
    RunEdit(*view, [&](Platform::PdfEdit::PdfEditLibrary& library, int id) {
        return DrawTextStamp(library, id, pages, stamp);
    });
}

void ApplyImageStamp(C_QST_Frame& frame) {
    auto* panel = MadePanel<CWatermarkImageDlgBar>(frame, kImageStampPanel);
    C_PDF_View* view = EditableView();
    if (panel == nullptr || view == nullptr) {
        return;
    }
    // The image file is not tested here; DrawImageStamp returns a message when it cannot be
    // loaded.
    const S_ImageStamp stamp = panel->Stamp();
    const int count = PageCountOf(*view);
    const std::vector<int> pages = panel->PageList(view->ShownPage(), count);
    if (pages.empty() || static_cast<int>(pages.size()) > count) {
        return;
    }
    RunEdit(*view, [&](Platform::PdfEdit::PdfEditLibrary& library, int id) {
        return DrawImageStamp(library, id, pages, stamp);
    });
}

void BrowseStampImage(C_QST_Frame& frame) {
    auto* panel = MadePanel<CWatermarkImageDlgBar>(frame, kImageStampPanel);
    if (panel == nullptr) {
        return;
    }
    const std::optional<std::filesystem::path> file =
        Ui::GetOpenFilePath(panel, QStringLiteral("Select a image file for stamp"),
                            QString::fromLatin1(kStampImageFilter));
    // A cancelled dialog keeps the path the panel already has. The image itself is loaded only
    // when the stamp is applied.
    if (file) {
        panel->SetImagePath(QString::fromStdString(file->string()));
    }
}

} // namespace

void InstallStampCommands(C_QST_Frame& frame) {
    SideBarSet& bars = frame.SideBars();
    bars.SetPanelFactory(kTextStampPanel, [&frame](QDockWidget& dock) -> C_SidePanel* {
        // The dock becomes the panel's Qt parent and so deletes it; the frame must outlive this
        // factory.
        auto* panel = new CWatermarkTextDlgBar(frame.Binder(), &dock);
        panel->OnInitDialogBar();
        return panel;
    });
    bars.SetPanelFactory(kImageStampPanel, [&frame](QDockWidget& dock) -> C_SidePanel* {
        auto* panel = new CWatermarkImageDlgBar(frame.Binder(), &dock);
        panel->OnInitDialogBar();
        return panel;
    });
    frame.OnCommand(Command::kApplyTextStamp, [&frame] { ApplyTextStamp(frame); });
    frame.OnCommand(Command::kApplyImageStamp, [&frame] { ApplyImageStamp(frame); });
    frame.OnCommand(Command::kBrowseStampImage, [&frame] { BrowseStampImage(frame); });
    // Browsing has no rule here, as it changes only the panel and needs no document. An enabled
    // apply command can still do nothing, for example when the text is empty.
    for (const std::uint32_t id : {Command::kApplyTextStamp, Command::kApplyImageStamp}) {
        frame.OnUpdate(id,
                       [](Ui::CommandUpdate& update) { update.Enable(EditableView() != nullptr); });
    }
}

} // namespace Vantrel::QST
