#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The settings of the selected image or PDF-page watermark, shown inside the "Watermark" page:
// subtype, file (typed or chosen), page of a PDF, filling the whole page or a size with or
// without the aspect ratio kept, the angle of an image and the centre point. Every change is
// stored at once in the selected watermark; a change that alters its line in the list calls
// `lineChanged`. One thread.
namespace Vantrel::TRN {

class CWatermarkFileDlg final : public QWidget, public COptionsDlgCommon {
  public:
    CWatermarkFileDlg(QWidget* parent, std::function<void()> lineChanged);

    void LoadFromOptions() override;
    void UpdateControls() override;

  private:
    void OnBrowse();

    std::function<void()> lineChanged;
    QComboBox* subtype;
    QLineEdit* path;
    QCheckBox* fill;
    std::vector<QWidget*> pageControls;
    std::vector<QWidget*> sizeControls;
    std::vector<QWidget*> angleControls;
};

} // namespace Vantrel::TRN
