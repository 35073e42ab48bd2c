/*
 * Builds the page-range dialog for deleting, where the all-pages button is relabelled and made to
 * choose the last page.
 */
#include "app/edit/CDlgDelete.h"

#include <QRadioButton>

namespace Vantrel::QST {

CDlgDelete::CDlgDelete(QWidget* parent, int pageCount, int currentPage)
    : CDlgPageRange(parent, QStringLiteral("Delete Pages"), pageCount, currentPage) {
    ModeButton(PageRangeMode::AllPages).setText(QStringLiteral("&Last Page"));
    SetAllPagesMode(PageRangeMode::LastPage);
    OnRangeModeChanged();
}

} // namespace Vantrel::QST
