#pragma once

#include "app/edit/CDlgPageRange.h"

namespace Vantrel::QST {

// "Delete Pages": the page-range block whose "All Pages" button reads "Last Page". One thread.
class CDlgDelete final : public CDlgPageRange {
  public:
    CDlgDelete(QWidget* parent, int pageCount, int currentPage);
};

} // namespace Vantrel::QST
