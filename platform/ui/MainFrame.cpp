/*
 * Puts a tabbed MDI area in the middle of the frame and works out which objects may handle a
 * command. The router asks for the chain through a callback that reads the current tab, so a
 * change of tab needs no registration. Teardown has a fixed order: the binder, the child windows
 * with their views, then the remaining members, among them the templates.
 */
#include "platform/ui/MainFrame.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <utility>

namespace Vantrel::Ui {

// The callback reads the application target when it runs, so one set after construction still
// joins the chain. The binder is built from the router, which must therefore be declared before
// it.
MainFrame::MainFrame(CommandRouter::ErrorSink onCommandError)
    : mdiClient(new QMdiArea(this)),
      router([this] { return RoutingChain(); }, std::move(onCommandError)),
      binder(std::make_unique<CommandBinder>(router)) {
    mdiClient->setViewMode(QMdiArea::TabbedView);
    mdiClient->setDocumentMode(true);
    mdiClient->setTabsClosable(true);
    mdiClient->setTabsMovable(true);
    mdiClient->setTabPosition(QTabWidget::North);
    setCentralWidget(mdiClient);
}

MainFrame::~MainFrame() {
    // The binder holds controls of this window; stop its idle hook before they go.
    binder.reset();
    // Views go before the templates that own their documents (a view's end discards its
    // document in its template).
    const QList<QMdiSubWindow*> children = mdiClient->subWindowList();
    // The list is a copy, so deleting a window does not disturb the loop.
    for (QMdiSubWindow* child : children) {
        delete child;
    }
}

View* MainFrame::ActiveView() const {
    QMdiSubWindow* child = mdiClient->currentSubWindow();
    // A tab whose widget is not a View gives null here, as no tab does.
    return child != nullptr ? dynamic_cast<View*>(child->widget()) : nullptr;
}

Document* MainFrame::ActiveDocument() const {
    View* view = ActiveView();
    return view != nullptr ? &view->GetDocument() : nullptr;
}

DocTemplate& MainFrame::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
    templates.push_back(std::move(docTemplate));
    return *templates.back();
}

std::vector<CommandTarget*> MainFrame::RoutingChain() {
    std::vector<CommandTarget*> chain;
    if (View* view = ActiveView()) {
        chain.push_back(view);
        chain.push_back(&view->GetDocument());
    }
    chain.push_back(this);
    if (application != nullptr) {
        chain.push_back(application);
    }
    return chain;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The flag is set before the hook runs, so a second close event does not call the hook again.
    if (!closing) {
        closing = true;
        OnFrameClosing();
    }
    QMainWindow::closeEvent(event);
}

} // namespace Vantrel::Ui
