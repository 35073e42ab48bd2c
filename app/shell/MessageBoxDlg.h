#pragma once

#include "platform/ui/CDialogFontScaler.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The program's own message box: caption, text, icon and up to three buttons as the style
// bits ask (common/MessageBoxModel.h decides them), laid out from its template at 96 dpi and
// grown to fit the text. A button ends the dialog with the result of its caption; closing it
// gives Cancel. Run it with Ui::RunModal. One thread.
class MessageBoxDlg : public QDialog {
  public:
    MessageBoxDlg(std::u16string_view caption,
                  std::u16string_view text,
                  std::uint32_t style,
                  QWidget* parent);

    void reject() override;

  private:
    void SetIcon();
    void SetButtons();
    void FitText();

    std::u16string caption;
    std::u16string text;
    std::uint32_t boxStyle;
    Ui::CDialogFontScaler fontScaler;
};

} // namespace Vantrel::QST
