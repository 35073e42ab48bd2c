#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Output" page: the creation front end's own settings (progress window, opening the
// result, always securing, asking for the file name, the default folder or the last file's
// name, and what to do with an existing file). Every change is stored at once in the edited
// settings; the folder controls are enabled only while the default name is chosen. A value
// outside a radio group's choices checks none of them. Controls are named "ctl<id>". One
// thread.
namespace Vantrel::TRN {

class COutputDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit COutputDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;
    void UpdateControls() override;

  private:
    struct S_SettingBox {
        QCheckBox* box;
        bool (COptions::*getter)() const;
        void (COptions::*setter)(bool);
    };
    void AddBox(int id,
                const char* label,
                bool (COptions::*getter)() const,
                void (COptions::*setter)(bool));
    void OnBrowse();

    std::vector<S_SettingBox> boxes;
    QRadioButton* defaultName;
    QRadioButton* lastName;
    QLabel* folderLabel;
    QLineEdit* folder;
    QPushButton* browse;
    std::array<QRadioButton*, 3> existing{};
};

} // namespace Vantrel::TRN
