#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The "Page" page: how pages are written (auto-rotation, resolution, ASCII85), the output
// page size (a named size or a custom width and height, shown in the dialog's unit and
// editable only for "Custom"), orientation and scaling, and the files merged before and after
// the document and how the result is split. Every change is stored at once. Controls are
// named "ctl<id>". One thread.
namespace Vantrel::TRN {

// The page-size list: 43 entries whose index maps to the stored page-size code.
[[nodiscard]] int PageSizeEntryCount();
[[nodiscard]] QString PageSizeEntryName(int index);
[[nodiscard]] std::int32_t PageSizeCodeOf(int index);
// The first entry whose code is `code` (index 0 for 0); nothing for a code the list lacks.
[[nodiscard]] std::optional<int> PageSizeIndexOf(std::int32_t code);

class CPageDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CPageDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;
    void UpdateControls() override;

  private:
    void OnOrientationClicked(bool portraitChecked);

    QComboBox* pageSize;
    QLineEdit* width;
    QLineEdit* height;
    QRadioButton* portrait;
    QRadioButton* landscape;
    QLabel* picture;
};

} // namespace Vantrel::TRN
