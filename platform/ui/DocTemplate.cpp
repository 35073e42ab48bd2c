/*
 * Opens a document, gives it a view in a new tab and ties the document's life to that view.
 * Destruction of the view triggers Discard, which closes and frees the document; documents still
 * held when the template goes are closed by its destructor.
 */
#include "platform/ui/DocTemplate.h"

#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <utility>

namespace Vantrel::Ui {

DocTemplate::DocTemplate(QString name, MakeDocument makeDocument, MakeView makeView)
    : name(std::move(name)), makeDocument(std::move(makeDocument)), makeView(std::move(makeView)) {}

DocTemplate::~DocTemplate() {
    for (const auto& document : documents) {
        document->OnCloseDocument();
    }
}

View* DocTemplate::OpenDocumentFile(MainFrame& frame, const std::filesystem::path& file) {
    std::unique_ptr<Document> document = makeDocument();
    // A document that failed to open is freed on return without a call to OnCloseDocument.
    if (!document || !document->OnOpenDocument(file)) {
        return nullptr;
    }
    View* view = makeView(*document);
    if (view == nullptr) {
        document->OnCloseDocument();
        return nullptr;
    }
    // Taken before the move empties the local pointer; it stays valid when the vector grows, as
    // the document itself is on the heap.
    Document* kept = document.get();
    documents.push_back(std::move(document));
    QMdiSubWindow* child = frame.MdiClient().addSubWindow(view);
    // Without this, closing the tab would only hide the window, and the view's destruction would
    // not come to discard the document.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(kept->Title());
    if (!view->windowIcon().isNull()) {
        child->setWindowIcon(view->windowIcon());
    }
    QObject::connect(view, &QObject::destroyed, &frame.MdiClient(),
                     [this, kept] { Discard(kept); });
    child->showMaximized();
    frame.MdiClient().setActiveSubWindow(child);
    return view;
}

void DocTemplate::Discard(Document* document) {
    const auto found =
        std::find_if(documents.begin(), documents.end(),
                     [document](const auto& held) { return held.get() == document; });
    if (found == documents.end()) {
        return;
    }
    (*found)->OnCloseDocument();
    // Erasing frees the document, so the close call has to come first.
    documents.erase(found);
}

} // namespace Vantrel::Ui
