#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Vantrel::KRD {
class IOptions;
}

// The "Watermark" page: the ordered list of watermarks (added at the end, removed, moved up
// and down), the settings every watermark has (opacity, pages, background, type) and, below
// them, the sub-page of the selected watermark's type. The options object keeps the list and
// its selected entry; every value is read and written on the selected one, at once. A failed
// list operation is reported and leaves the list as it was. Controls are named "ctl<id>".
// One thread.
namespace Vantrel::TRN {

class CWatermarkTextDlg;
class CWatermarkFileDlg;

// The list line of the selected watermark: "Text, Page number", "Text, Text [<text>]",
// "File, Image [<path>]" or "File, PDF [<path>]".
[[nodiscard]] QString WatermarkLineText(const KRD::IOptions& options);

class CWatermarkDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CWatermarkDlg(QWidget* parent = nullptr);
    ~CWatermarkDlg() override;

    void LoadFromOptions() override;
    void UpdateControls() override;
    void SetOptions(KRD::IOptions* edited) override;
    void SetUnits(int unit) override;

    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    [[nodiscard]] CWatermarkTextDlg* TextPage() const { return textPage.get(); }
    [[nodiscard]] CWatermarkFileDlg* FilePage() const { return filePage.get(); }

  private:
    void FillList();
    void OnSelectionChanged();
    void LoadSelected();
    void RebuildLine(int row);
    void Move(int by, const char16_t* moveFailure, const char16_t* selectFailure);
    void SelectRow(int row);
    [[nodiscard]] int SelectedRow() const;
    void Report(const char16_t* context, const KRD::CError& error);

    QListWidget* list;
    QPushButton* remove;
    QPushButton* up;
    QPushButton* down;
    QGroupBox* general;
    QLabel* typeLabel;
    QComboBox* type;
    QWidget* subPageArea;
    std::unique_ptr<CWatermarkTextDlg> textPage;
    std::unique_ptr<CWatermarkFileDlg> filePage;
};

} // namespace Vantrel::TRN
