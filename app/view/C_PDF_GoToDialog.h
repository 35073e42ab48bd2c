#pragma once

#include "platform/ui/CDialogFontScaler.h"

#include <QDialog>

#include <cstdint>

class QLineEdit;

namespace Vantrel::QST {

// The modal "Go To Page" dialog (template 139): an edit for the page, the text " of " and the
// page count beside it, OK and Cancel. OK accepts a page from 1 to the count and refuses any
// other text with error 34267, staying open; Cancel and Esc leave the page 0 (no jump).
// One thread.
class C_PDF_GoToDialog final : public QDialog {
  public:
    C_PDF_GoToDialog(QWidget* parent, std::int32_t pageCount);

    // The chosen page after OK; 0 after Cancel.
    [[nodiscard]] std::int32_t PageNumber() const { return pageNumber; }

    void accept() override;
    void reject() override;

  private:
    std::int32_t pageCount;
    std::int32_t pageNumber = 0;
    QLineEdit* pageEdit;
    Ui::CDialogFontScaler fontScaler;
};

// The template: edit 1001, count text 1002, the "Page:" text 1055, OK 1 and Cancel 2.
[[nodiscard]] const Ui::DialogTemplate& GoToTemplate();

} // namespace Vantrel::QST
