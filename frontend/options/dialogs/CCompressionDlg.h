#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;

// The "Compression" page: for colour, greyscale and monochrome images the downsampling, the
// compression, the resolution (dpi, checked against the options' range when the edit is left)
// and, for colour and greyscale, the JPEG quality (enabled only while "JPEG" is chosen); and
// whether text is compressed. Every change is stored at once. Controls are named "ctl<id>".
// One thread.
namespace Vantrel::TRN {

class CCompressionDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CCompressionDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;
    void UpdateControls() override;

  private:
    struct S_ImageRow {
        QComboBox* compression = nullptr;
        QLabel* qualityLabel = nullptr; // null for monochrome images
        QComboBox* quality = nullptr;
    };
    std::array<S_ImageRow, 3> rows{};
};

} // namespace Vantrel::TRN
