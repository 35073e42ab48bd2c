#pragma once

#include "platform/ui/CDialogFontScaler.h"
#include "platform/ui/DialogTemplate.h"

#include <QDialog>

#include <string>

class QComboBox;

namespace Vantrel::QST {

// The modal "Zoom To" dialog of the page view's Zoom To command: an editable list of the zoom
// steps and the three modes, "Fit Page" chosen when it opens. After OK, Result() is the list's
// text as chosen or typed (the view decides what it means); empty after Cancel.
class C_PDF_ZoomToDialog final : public QDialog {
  public:
    explicit C_PDF_ZoomToDialog(QWidget* parent);

    [[nodiscard]] const std::u16string& Result() const { return result; }
    [[nodiscard]] QComboBox& Choices() const { return *choices; }

    void accept() override;

  private:
    std::u16string result;
    QComboBox* choices;
    Ui::CDialogFontScaler fontScaler;
};

// The template: the list 196, the "Magnification:" text 1055, OK 1 and Cancel 2.
[[nodiscard]] const Ui::DialogTemplate& ZoomToTemplate();

} // namespace Vantrel::QST
