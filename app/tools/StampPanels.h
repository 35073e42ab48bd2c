#pragma once

#include "app/tools/C_StampPanel.h"

class QCheckBox;

namespace Vantrel::QST {

class CColorComboBox;

// "Watermark Text": one line of text in a standard font, its size, colour and outline, on the
// panel's pages. Its large button sends the apply command to the frame.
class CWatermarkTextDlgBar final : public C_StampPanel {
  public:
    CWatermarkTextDlgBar(Ui::CommandBinder& binder, QWidget* parent);

    [[nodiscard]] S_TextStamp Stamp() const;
    void SetText(const QString& text);

  protected:
    void SetUpControls() override;

  private:
    QLineEdit* textEdit = nullptr;
    QComboBox* fontBox = nullptr;
    QDoubleSpinBox* sizeBox = nullptr;
    CColorComboBox* colourBox = nullptr;
    QCheckBox* borderBox = nullptr;
    QDoubleSpinBox* lineWidthBox = nullptr;
};

// "Watermark Image": one image file at a percentage of its size or stretched over the page.
class CWatermarkImageDlgBar final : public C_StampPanel {
  public:
    CWatermarkImageDlgBar(Ui::CommandBinder& binder, QWidget* parent);

    [[nodiscard]] S_ImageStamp Stamp() const;
    [[nodiscard]] QString ImagePath() const;
    void SetImagePath(const QString& path);

  protected:
    void SetUpControls() override;

  private:
    QLineEdit* pathEdit = nullptr;
    QCheckBox* stretchBox = nullptr;
    QDoubleSpinBox* widthBox = nullptr;
    QDoubleSpinBox* heightBox = nullptr;
    Ui::CommandBinder& binder;
};

// The stamp image filter of the open dialog.
inline constexpr const char* kStampImageFilter =
    "Image Files (*.bmp *.jpg *.jpeg *.png *.gif *.tif *.tiff);;All Files (*)";

} // namespace Vantrel::QST
