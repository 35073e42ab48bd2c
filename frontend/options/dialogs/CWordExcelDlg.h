#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

class QRadioButton;

// The "Word/Excel" page: what office documents carry into the PDF (hyperlinks, bookmarks,
// headings as bookmarks, comments) and whether a workbook is printed whole. Every change is
// stored at once. Controls are named "ctl<id>". One thread.
namespace Vantrel::TRN {

class CWordExcelDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CWordExcelDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;

  private:
    QRadioButton* currentSheet;
    QRadioButton* wholeWorkbook;
};

} // namespace Vantrel::TRN
