/*
 * Ties a view to its document, held only by reference.
 */
#include "platform/ui/View.h"

namespace Vantrel::Ui {

View::View(Document& document, QWidget* parent) : QWidget(parent), document(document) {}

} // namespace Vantrel::Ui
