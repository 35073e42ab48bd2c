#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;

// The settings of the selected text or page-number watermark, shown inside the "Watermark"
// page: subtype, page-number format or text (and whether its macros are expanded), drawing
// mode, font, size, angle, colour, and the position (a custom point or margins from the edges
// the position names). Every change is stored at once in the selected watermark; a change that
// alters the watermark's line in the list calls `lineChanged`. One thread.
namespace Vantrel::TRN {

class CWatermarkTextDlg final : public QWidget, public COptionsDlgCommon {
  public:
    CWatermarkTextDlg(QWidget* parent, std::function<void()> lineChanged);

    void LoadFromOptions() override;
    void UpdateControls() override;
    // The colour kept for the button (0x00BBGGRR), as stored.
    [[nodiscard]] std::int32_t KeptColor() const { return color; }

  private:
    void OnColorClicked();
    void PaintColorButton();

    std::function<void()> lineChanged;
    QLabel* formatLabel;
    QComboBox* subtype;
    QComboBox* format;
    QLabel* textLabel;
    QLineEdit* text;
    QCheckBox* macros;
    QComboBox* position;
    QGroupBox* custom;
    QGroupBox* margins;
    QPushButton* colorButton;
    std::int32_t color = 0;
};

} // namespace Vantrel::TRN
