/*
 * Connects the main frame to its document windows. InstallViewerDocuments registers a template
 * whose factories build a document and, through MakeView, its view; the Open dialog, file drops
 * and outline links then all go through OpenViewerFile. OpenUntitledViewerFile shares the
 * OpenInTemplate step but records no recent file. The template pointer is the shared state: before
 * installation and after the frame is destroyed, opening yields null. The footer and tab handlers
 * look up the active view whenever they run instead of keeping one.
 */
#include "app/view/ViewerDocuments.h"

#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/view/CAttachmentsViewDlgBar.h"
#include "app/view/CBookmarksViewDlgBar.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/OpenDocumentList.h"
#include "app/view/OutlineActions.h"
#include "app/view/RecentFileList.h"
#include "common/TempFolder.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogs.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace Vantrel::QST {

namespace {

// Not owned here: it points at the template handed to the frame and must not be used after the
// frame is gone.
Ui::DocTemplate* documentTemplate = nullptr;

// Files dropped on the main window open in new tabs.
class FileDropFilter final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // This cast covers both event types, because QDragEnterEvent derives from
            // QDragMoveEvent.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (HasLocalFiles(drag->mimeData())) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (HasLocalFiles(drop->mimeData())) {
                drop->acceptProposedAction();
                // The paths are copied out now because the mime data belongs to the drop event,
                // while the opening runs later. Other URLs are skipped, so one web link dropped
                // with two local files opens two tabs.
                std::vector<std::filesystem::path> files;
                for (const QUrl& url : drop->mimeData()->urls()) {
                    if (url.isLocalFile()) {
                        files.emplace_back(url.toLocalFile().toStdString());
                    }
                }
                // Opened after the drop ends, so a message box does not run inside it.
                QTimer::singleShot(0, this, [files] {
                    for (const auto& file : files) {
                        OpenViewerFile(file);
                    }
                });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static bool HasLocalFiles(const QMimeData* data) {
        if (data == nullptr || !data->hasUrls()) {
            return false;
        }
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                return true;
            }
        }
        return false;
    }
};

// Walks up from the widget itself, so a view nested at any depth finds its tab; null when no MDI
// child window encloses it.
QMdiSubWindow* ChildWindowOf(QWidget* widget) {
    for (QWidget* parent = widget; parent != nullptr; parent = parent->parentWidget()) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(parent)) {
            return child;
        }
    }
    return nullptr;
}

// The template's view factory. The cast to C_PDF_Doc holds because the document factory registered
// with it makes nothing else.
Ui::View* MakeView(Ui::Document& document) {
    auto* view = new C_PDF_View(static_cast<C_PDF_Doc&>(document));
    OpenDocumentList::Instance().RegisterOpenDocument(*view);
    // The signal comes from the QObject destructor, when the C_PDF_View part is already destroyed,
    // so the pointer can serve only as an identity here.
    QObject::connect(view, &QObject::destroyed,
                     [view] { OpenDocumentList::Instance().UnregisterOpenDocument(view); });
    view->onLink = [view](const S_DocumentLink& link) {
        ExecuteLinkAction(*view, link, ViewerOutlineEffects());
    };
    // A page that cannot be drawn closes this tab only.
    view->onFailure = [guarded = QPointer<C_PDF_View>(view)] {
        // The QPointer turns null once the view is destroyed, so a failure reported late does
        // nothing.
        if (guarded.isNull()) {
            return;
        }
        if (QMdiSubWindow* child = ChildWindowOf(guarded.data())) {
            child->close();
        }
    };
    return view;
}

void ConnectFooter(C_QST_Frame& frame) {
    C_Drovel_FooterBar& footer = frame.Footer();
    QLineEdit* pageBox = &footer.PageBox();
    QObject::connect(pageBox, &QLineEdit::returnPressed, pageBox, [pageBox] {
        C_PDF_View* view = ActivePdfView();
        if (view == nullptr) {
            return;
        }
        bool ok = false;
        const int page = pageBox->text().toInt(&ok);
        if (ok && page >= 1 && page <= view->PageCount()) {
            view->GoToPage(page);
        }
        // This also runs after rejected input: in a ten-page document "12" or "abc" moves nothing
        // and the box returns to the page shown.
        pageBox->setText(QString::number(view->ShownPage()));
        view->setFocus();
    });
    QComboBox* zoomBox = &footer.ZoomBox();
    // textActivated is emitted for a user's choice, not when code changes the box, so showing a
    // new zoom there does not set it again.
    QObject::connect(zoomBox, &QComboBox::textActivated, zoomBox, [](const QString& text) {
        if (C_PDF_View* view = ActivePdfView()) {
            view->SetZoomFromText(text.toStdU16String());
        }
    });
    // Qt also emits this with a null window when no tab is active, so the argument is ignored and
    // the active view looked up.
    QObject::connect(&frame.MdiClient(), &QMdiArea::subWindowActivated, &frame, [](QMdiSubWindow*) {
        if (C_PDF_View* view = ActivePdfView()) {
            view->ApplyZoom(false);
            view->SyncExcelBar();
            view->setFocus();
        } else if (C_QST_Frame* shown = MainFrame()) {
            // Without an active PDF view, as after the last tab closes, the toolbar has no view to
            // follow.
            shown->HideExcelToolbar();
        }
        OpenDocumentList::Instance().UpdateOpenDocumentControls();
    });
}

} // namespace

// Keeps the default effects and replaces only the opening of documents.
S_OutlineEffects ViewerOutlineEffects() {
    S_OutlineEffects effects = DefaultOutlineEffects();
    effects.openDocument = [](const std::filesystem::path& file, const S_DocumentTarget& target) {
        // A page number of 0 or less means no page was asked for, and the document stays where it
        // opened.
        if (C_PDF_View* opened = OpenViewerFile(file); opened != nullptr && target.pageNumber > 0) {
            opened->GoToPage(target.pageNumber);
        }
    };
    return effects;
}

C_PDF_View* ActivePdfView() {
    C_QST_Frame* frame = MainFrame();
    // The dynamic_cast gives null both for no active view and for a view of another type.
    return frame != nullptr ? dynamic_cast<C_PDF_View*>(frame->ActiveView()) : nullptr;
}

namespace {

// The step both public open functions share. It gives null before installation, after the frame is
// gone, or when the template opens nothing; the cast relies on MakeView being the template's view
// factory.
C_PDF_View* OpenInTemplate(const std::filesystem::path& file) {
    C_QST_Frame* frame = MainFrame();
    if (frame == nullptr || documentTemplate == nullptr) {
        return nullptr;
    }
    auto* view = static_cast<C_PDF_View*>(documentTemplate->OpenDocumentFile(*frame, file));
    if (view != nullptr) {
        view->setFocus();
        view->ApplyZoom(false);
    }
    return view;
}

} // namespace

C_PDF_View* OpenViewerFile(const std::filesystem::path& file) {
    C_PDF_View* view = OpenInTemplate(file);
    if (view != nullptr) {
        // Recorded only after a successful open, so a file that fails to open does not enter the
        // list.
        AddRecentFile(file);
    }
    return view;
}

C_PDF_View* OpenUntitledViewerFile(const std::filesystem::path& file, const QString& title) {
    // A file of the private folder: never one of the recent files.
    C_PDF_View* view = OpenInTemplate(file);
    if (view == nullptr) {
        return nullptr;
    }
    QMdiSubWindow* child = ChildWindowOf(view);
    // The file is already open in a tab as an ordinary document at this point, so a failed
    // adoption has to close that tab before returning null.
    if (!view->Doc().AdoptAsUntitled(title)) {
        if (child != nullptr) {
            child->close();
        }
        return nullptr;
    }
    if (child != nullptr) {
        child->setWindowTitle(title);
    }
    view->EnsurePageDrawn();
    view->update();
    OpenDocumentList::Instance().UpdateOpenDocumentControls();
    return view;
}

void InstallViewerDocuments(C_QST_Application& application) {
    C_QST_Frame* frame = application.Frame();
    if (frame == nullptr) {
        return;
    }
    // What viewers that died left in the private folder (their snapshots) goes now.
    try {
        Common::SweepStaleTempEntries(Common::GetTempFolder());
    } catch (const std::exception&) {
        // The folder is checked again when a document needs it, and its failure told then.
    }
    // Both lambdas hold the application by reference, so it must outlive the template and the
    // documents made from it.
    auto makeDocument = [&application]() -> std::unique_ptr<Ui::Document> {
        return std::make_unique<C_PDF_Doc>(application.PdfEditing(), [&application] {
            return application.PasswordPrompt().AskPassword();
        });
    };
    documentTemplate = &frame->AddDocTemplate(
        std::make_unique<Ui::DocTemplate>(QStringLiteral("PDF"), makeDocument, MakeView));
    QObject::connect(frame, &QObject::destroyed, [] { documentTemplate = nullptr; });

    frame->OnCommand(Command::kFileOpen, [frame] {
        // The dialog starts in the folder of the newest recent file.
        const std::optional<std::filesystem::path> file = Ui::GetOpenFilePath(
            frame, QStringLiteral("Open"),
            QStringLiteral("Documents (*.pdf *.PDF *.xps *.oxps *.tif *.tiff *.jpg *.jpeg *.png "
                           "*.bmp);;All files (*)"),
            QString::fromStdString(RecentFolder().string()));
        if (file) {
            OpenViewerFile(*file);
        }
    });
    frame->OnCommandRange(
        Command::kFirstDocumentWindow, Command::kLastDocumentWindow,
        [](std::uint32_t id) { OpenDocumentList::Instance().ActivateOpenDocument(id); });
    frame->setAcceptDrops(true);
    // The frame is the filter's parent and deletes it. The filter is also the context of the
    // deferred opening, so opens still waiting at that moment are dropped.
    frame->installEventFilter(new FileDropFilter(frame));
    ConnectFooter(*frame);
    InstallBookmarksPanel(*frame);
    InstallAttachmentsPanel(*frame);
    InstallRecentFileMenu(*frame);
    OpenDocumentList::Instance().UpdateOpenDocumentControls();
}

} // namespace Vantrel::QST
