#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

// The "Colors" page: converting CMYK images to RGB and the colour model the pages are written
// in. Every change is stored at once. Controls are named "ctl<id>". One thread.
namespace Vantrel::TRN {

class CColorsDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CColorsDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override { LoadBound(); }
};

} // namespace Vantrel::TRN
