#pragma once

#include "platform/ui/CommandTarget.h"

#include <QWidget>

namespace Vantrel::Ui {

class Document;

// The base of the program's views: a widget that shows one document inside a child window of
// the frame's tabbed client, and the first command target of the routing. The document
// outlives its views (the template discards it after its last view is gone). Owned by its
// child window (Qt parent); one thread.
class View : public QWidget, public CommandTarget {
  public:
    explicit View(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] Document& GetDocument() const { return document; }

  private:
    Document& document;
};

} // namespace Vantrel::Ui
