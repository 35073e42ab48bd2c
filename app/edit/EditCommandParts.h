#pragma once

#include "app/edit/EditFlow.h"

namespace Vantrel::QST {

class C_PDF_View;

// What the edit commands share.

// The active view when its document is a PDF open in the editing library, else null.
[[nodiscard]] C_PDF_View* EditableView();

// The document's page count for a dialog (0 without snapshots).
[[nodiscard]] int PageCountOf(const C_PDF_View& view);

// Runs the edit on the view's document under the wait cursor and lets the view follow; the
// reason of a failure is told. True when the edit was made.
bool RunEdit(C_PDF_View& view, const DocumentEdit& edit);

} // namespace Vantrel::QST
