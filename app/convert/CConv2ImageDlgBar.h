#pragma once

#include "app/convert/ConversionPanels.h"
#include "writers/sheet/ImageExportSettings.h"

#include <string>

class QSlider;
class QSpinBox;

namespace Vantrel::QST {

class CNumSpinCtrl;

// The image panel's settings, which each document keeps a copy of. A plain value.
struct S_ImagePanelSettings {
    bool bySize = true; // false: by dpi percentage
    bool byWidth = true;
    double width = 1000;
    double height = 1000;
    bool percentPreset = true;
    int percentIndex = 2; // 50, 75, 100, 125, 150, 200, 300 %
    double typedPercent = 100;
    bool gallery = false;
    bool multipage = false;
    bool blackWhite = false;
    int gifSpeed = 1;
    int jpegQuality = 100;
    ImageOutputType type = ImageOutputType::Bmp;
    std::string destinationFolder;
    bool sameAsSource = true;

    // The percentage in force in dpi mode.
    [[nodiscard]] double Percent() const;
    // The export's settings into `folder`.
    [[nodiscard]] S_ImageExportSettings ToExportSettings(const std::string& folder) const;
};

// The image panel: output type, JPEG quality, gallery, black and white, multi-page file, GIF
// speed, scaling by pixels or by percentage, and the destination folder. Its controls follow
// the enabling rules after every change: quality only for JPEG, multi-page only for GIF and
// TIFF without a gallery, the gallery only without multi-page, the GIF speed only for a
// multi-page GIF, the folder only when not "Same as source".
class CConv2ImageDlgBar final : public C_ConversionPanel {
  public:
    CConv2ImageDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent);

    [[nodiscard]] S_ImagePanelSettings Settings() const { return settings; }
    // Shows a document's settings.
    void UpdateControls(const S_ImagePanelSettings& values);

    // Index of the output list to the type, and back: .jpg, .bmp, .gif, .png, .tiff.
    [[nodiscard]] static ImageOutputType TypeOfIndex(int index);
    [[nodiscard]] static int IndexOfType(ImageOutputType type);

  protected:
    void SetUpOwnControls() override;

  private:
    void ApplyEnablingRules();
    void Take();

    S_ImagePanelSettings settings;
    bool updating = false;
    QComboBox* outputType = nullptr;
    QLabel* qualityLabel = nullptr;
    QSlider* quality = nullptr;
    QLabel* qualityText = nullptr;
    QCheckBox* gallery = nullptr;
    QCheckBox* blackWhite = nullptr;
    QCheckBox* multipage = nullptr;
    QLabel* gifLabel = nullptr;
    QSpinBox* gifSpeed = nullptr;
    QLabel* gifUnit = nullptr;
    QRadioButton* bySize = nullptr;
    QRadioButton* byWidth = nullptr;
    QRadioButton* byHeight = nullptr;
    CNumSpinCtrl* width = nullptr;
    CNumSpinCtrl* height = nullptr;
    QRadioButton* byPercent = nullptr;
    QRadioButton* presetRadio = nullptr;
    QComboBox* preset = nullptr;
    QRadioButton* typedRadio = nullptr;
    CNumSpinCtrl* typed = nullptr;
    QLineEdit* destination = nullptr;
    QPushButton* browse = nullptr;
    QCheckBox* sameAsSource = nullptr;
};

} // namespace Vantrel::QST
