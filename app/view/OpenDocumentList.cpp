/*
 * Keeps the views of the open documents and mirrors that list in the main frame. Registering and
 * unregistering both end in UpdateOpenDocumentControls, which sets the footer and rebuilds the
 * Window menu. A view's position links menu and list: entry i is bound to the first document
 * command plus i, and ActivateOpenDocument subtracts the same base, so the menu has to be rebuilt
 * whenever positions shift. The pointers are not owned, so a view has to be unregistered before it
 * is destroyed.
 */
#include "app/view/OpenDocumentList.h"

#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Marks the entries made here, the separator included, so a rebuild removes these and leaves the
// menu's other items alone.
constexpr const char* kDocumentEntryName = "windowDocument";

QMenu* WindowMenu(C_QST_Frame& frame) {
    for (QAction* action : frame.menuBar()->actions()) {
        // text() returns a copy, so taking out the mnemonic mark leaves the menu's label
        // unchanged.
        if (action->menu() != nullptr && action->text().remove(QLatin1Char('&')) == "Window") {
            return action->menu();
        }
    }
    return nullptr;
}

QMdiSubWindow* ChildOf(const C_PDF_View* view) {
    QWidget* parent = view != nullptr ? view->parentWidget() : nullptr;
    while (parent != nullptr) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(parent)) {
            return child;
        }
        parent = parent->parentWidget();
    }
    return nullptr;
}

} // namespace

OpenDocumentList& OpenDocumentList::Instance() {
    static OpenDocumentList list;
    return list;
}

void OpenDocumentList::RegisterOpenDocument(C_PDF_View& view) {
    views.push_back(&view);
    UpdateOpenDocumentControls();
}

void OpenDocumentList::UnregisterOpenDocument(const C_PDF_View* view) {
    const auto found = std::find(views.begin(), views.end(), view);
    if (found != views.end()) {
        views.erase(found);
    }
    UpdateOpenDocumentControls();
}

bool OpenDocumentList::ActivateOpenDocument(std::uint32_t id) {
    // Checked before the subtraction, which is unsigned and would wrap round for a smaller id.
    if (id < Command::kFirstDocumentWindow) {
        return false;
    }
    const std::size_t index = id - Command::kFirstDocumentWindow;
    C_QST_Frame* frame = MainFrame();
    if (frame == nullptr || index >= views.size()) {
        return false;
    }
    QMdiSubWindow* child = ChildOf(views[index]);
    if (child == nullptr) {
        return false;
    }
    frame->MdiClient().setActiveSubWindow(child);
    views[index]->setFocus();
    return true;
}

void OpenDocumentList::UpdateOpenDocumentControls() {
    C_QST_Frame* frame = MainFrame();
    if (frame == nullptr) {
        return;
    }
    C_Drovel_FooterBar& footer = frame->Footer();
    footer.EnableDocumentControls(!views.empty());
    if (views.empty()) {
        footer.SetFooterPageCount(0);
        footer.SetFooterCurrentPage(0);
    }
    RebuildWindowMenu();
}

void OpenDocumentList::RebuildWindowMenu() {
    C_QST_Frame* frame = MainFrame();
    QMenu* menu = frame != nullptr ? WindowMenu(*frame) : nullptr;
    if (menu == nullptr) {
        return;
    }
    // actions() gives a copy of the list, so removing inside the loop does not disturb it;
    // deleteLater keeps the object alive until the event loop runs again, in case its own signal
    // led here.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String(kDocumentEntryName)) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const std::size_t shown = std::min<std::size_t>(
        views.size(), Command::kLastDocumentWindow - Command::kFirstDocumentWindow);
    if (shown > 0) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(QLatin1String(kDocumentEntryName));
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const QString title = views[i]->Doc().Title();
        // The title goes in last, so a %1 within it is not replaced.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setObjectName(QLatin1String(kDocumentEntryName));
        frame->Binder().BindAction(action,
                                   Command::kFirstDocumentWindow + static_cast<std::uint32_t>(i));
    }
}

} // namespace Vantrel::QST
