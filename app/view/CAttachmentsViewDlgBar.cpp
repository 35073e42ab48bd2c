/*
 * Lists the attachments of the active PDF in a side panel and saves the chosen one to disk.
 * FillList copies the document's attachment entries and makes a row for each, carrying its index;
 * ChosenAttachment and SaveSelected go back from the current row through that index.
 * InstallAttachmentsPanel ties this to the frame: it refills the list when another window becomes
 * active and before the panel is shown by command. The panel keeps a plain pointer to the shown
 * document and does not own it.
 */
#include "app/view/CAttachmentsViewDlgBar.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "platform/files/ReplaceFileContents.h"
#include "platform/text/Utf.h"
#include "platform/ui/CommandBinder.h"
#include "platform/ui/FileDialogs.h"
#include "sources/document/C_Document.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace Vantrel::QST {

namespace {

// Holds a row's index in attachments, which is also the index given to AttachmentData.
constexpr int kIndexRole = Qt::UserRole;

C_PDF_Doc* ActiveDoc() {
    C_PDF_View* view = ActivePdfView();
    return view != nullptr ? &view->Doc() : nullptr;
}

} // namespace

CAttachmentsViewDlgBar::CAttachmentsViewDlgBar(QWidget* parent)
    : C_SidePanel(kAttachmentsPanel, 563, QStringLiteral("Attachments List"), parent) {}

void CAttachmentsViewDlgBar::SetUpControls() {
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("ctl%1").arg(kListId));
    // Sorting breaks the link between row and document order, which is why each row carries its
    // index: "b.txt" and "a.txt" in the document put index 1 in the first row.
    list->setSortingEnabled(true);
    list->setUniformItemSizes(true);
    save = new QPushButton(QStringLiteral("Save As..."), this);
    save->setObjectName(QStringLiteral("ctl%1").arg(kSaveId));
    save->setEnabled(false);
    // The result is dropped here and for the double click because SaveSelected reports a failed
    // save itself.
    QObject::connect(save, &QPushButton::clicked, this, [this] { (void)SaveSelected(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem*) { (void)SaveSelected(); });
    QObject::connect(
        list, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem* item, QListWidgetItem*) { save->setEnabled(item != nullptr); });
    PlaceControls();
}

void CAttachmentsViewDlgBar::PlaceControls() {
    // A resize may arrive before the controls are made.
    if (list == nullptr) {
        return;
    }
    const int buttonHeight = save->sizeHint().height();
    // In a low panel the list keeps 40 pixels of height.
    list->setGeometry(8, 28, width() - 16, std::max(40, height() - 44 - buttonHeight));
    // The buttons in a row below the list, as wide as their texts need and as the panel allows.
    std::vector<QPushButton*> row{save};
    row.insert(row.end(), editButtons.begin(), editButtons.end());
    constexpr int kGap = 6;
    const int count = static_cast<int>(row.size());
    // A panel 300 wide with three buttons leaves (300 - 16 - 12) / 3 = 90 for each, placed at 8,
    // 104 and 200. The row always holds the save button, so count is never zero.
    const int share = (width() - 16 - kGap * (count - 1)) / count;
    int x = 8;
    for (QPushButton* button : row) {
        const int buttonWidth = std::min(share, std::max(button->sizeHint().width(), 90));
        button->setGeometry(x, list->geometry().bottom() + 8, buttonWidth, buttonHeight);
        x += buttonWidth + kGap;
    }
}

// Call once for a panel, since each call appends two more buttons. Controls not yet made are made
// first, and the row is laid out again at the end because adding a button does not resize the
// panel.
void CAttachmentsViewDlgBar::AddEditButtons(Ui::CommandBinder& binder) {
    if (list == nullptr) {
        OnInitDialogBar();
    }
    const struct {
        int control;
        std::uint32_t command;
        const char* text;
    } buttons[] = {{kRenameId, Command::kRenameAttachment, "Rename..."},
                   {kRemoveId, Command::kRemoveAttachment, "Remove"}};
    for (const auto& entry : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(entry.text), this);
        button->setObjectName(QStringLiteral("ctl%1").arg(entry.control));
        binder.BindButton(button, entry.command);
        editButtons.push_back(button);
    }
    PlaceControls();
}

std::optional<std::string> CAttachmentsViewDlgBar::ChosenAttachment() const {
    const QListWidgetItem* item = list != nullptr ? list->currentItem() : nullptr;
    if (item == nullptr) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(item->data(kIndexRole).toULongLong());
    // An index past the entries counts as no choice.
    if (index >= attachments.size()) {
        return std::nullopt;
    }
    return attachments[index].name;
}

void CAttachmentsViewDlgBar::resizeEvent(QResizeEvent* event) {
    C_SidePanel::resizeEvent(event);
    PlaceControls();
}

// Null is allowed and empties the list, as does an image document or one without a source
// document. Call it again before the shown document goes away, because SaveSelected reads the
// attachment's data through the kept pointer.
void CAttachmentsViewDlgBar::FillList(C_PDF_Doc* document) {
    if (list == nullptr) {
        OnInitDialogBar();
    }
    list->clear();
    attachments.clear();
    shown = document;
    if (document == nullptr || document->SourceDocument() == nullptr ||
        document->IsImageDocument()) {
        return;
    }
    try {
        attachments = document->SourceDocument()->Attachments();
    } catch (const std::exception&) {
        attachments.clear(); // a name tree that cannot be read lists nothing
    }
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(attachments[i].name));
        item->setData(kIndexRole, static_cast<qulonglong>(i));
        list->addItem(item);
    }
}

// Gives the written path, or nullopt when nothing is chosen, the dialog is cancelled or the save
// fails. The user sees a message in the last case alone.
std::optional<std::filesystem::path> CAttachmentsViewDlgBar::SaveSelected() {
    const QListWidgetItem* item = list != nullptr ? list->currentItem() : nullptr;
    if (item == nullptr || shown == nullptr || shown->SourceDocument() == nullptr) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(item->data(kIndexRole).toULongLong());
    if (index >= attachments.size()) {
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> file = Ui::GetSaveFilePath(
        this, QStringLiteral("Save Attachment"), QStringLiteral("All files (*)"),
        QString::fromStdString(SuggestedAttachmentName(attachments[index])));
    if (!file) {
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = shown->SourceDocument()->AttachmentData(index);
        const std::error_code error = Platform::Files::ReplaceFileContents(
            *file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (error) {
            // A write error is thrown so that it ends in the same message as a failure to read the
            // attachment.
            throw std::runtime_error(error.message());
        }
    } catch (const std::exception& failure) {
        std::u16string text = u"The attachment could not be saved to ";
        text += Platform::Utf8ToUtf16Replacing(file->string());
        text += u": ";
        text += Platform::Utf8ToUtf16Replacing(failure.what());
        ShowErrorMessage(text);
        return std::nullopt;
    }
    return file;
}

void InstallAttachmentsPanel(C_QST_Frame& frame) {
    SideBarSet& bars = frame.SideBars();
    // The factory makes the controls, adds the edit buttons and fills the list, so a new panel
    // already shows the active document. The dock is its Qt parent and deletes it.
    bars.SetPanelFactory(kAttachmentsPanel, [&frame](QDockWidget& dock) -> C_SidePanel* {
        auto* panel = new CAttachmentsViewDlgBar(&dock);
        panel->OnInitDialogBar();
        panel->AddEditButtons(frame.Binder());
        panel->FillList(ActiveDoc());
        return panel;
    });
    QObject::connect(
        &frame.MdiClient(), &QMdiArea::subWindowActivated, &frame, [&bars](QMdiSubWindow*) {
            // The cast gives null while there is no attachments panel, and the change of window
            // then does nothing here. With no PDF active the list is emptied.
            if (auto* panel =
                    dynamic_cast<CAttachmentsViewDlgBar*>(bars.MadePanel(kAttachmentsPanel))) {
                panel->FillList(ActiveDoc());
            }
        });
    frame.OnCommand(Command::kShowAttachments, [&bars] {
        C_PDF_Doc* doc = ActiveDoc();
        // Nothing to do without a PDF, or when the panel is already the current one; its list then
        // stays as it is.
        if (doc == nullptr || bars.CurrentIndex() == kAttachmentsPanel) {
            return;
        }
        if (auto* panel = dynamic_cast<CAttachmentsViewDlgBar*>(bars.Panel(kAttachmentsPanel))) {
            panel->FillList(doc);
        }
        bars.ShowAttachmentsSideBar();
    });
    // The command is enabled under the same condition that its handler tests, an active PDF view.
    frame.OnUpdate(Command::kShowAttachments,
                   [](Ui::CommandUpdate& update) { update.Enable(ActiveDoc() != nullptr); });
}

} // namespace Vantrel::QST
