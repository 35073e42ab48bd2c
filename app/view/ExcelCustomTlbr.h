#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;

namespace Vantrel::Ui {
class CommandRouter;
}

namespace Vantrel::QST {

// The custom Excel bar, docked at the top of the main frame: the active mode (Selection,
// Columns, Rows, Sections), the columns' Recalculate and Types..., the rows' Enable, Calculate
// and Show, the rule for text that a column line cuts, Convert and Cancel. Its buttons send
// their commands along the frame's router (so the active view runs them), which also gives
// their states (Sync); the rule goes to `onSplitRule`.
class ExcelCustomTlbr final : public QWidget {
  public:
    ExcelCustomTlbr(Ui::CommandRouter& router, QWidget* parent);

    // Enables and checks every button as the target's update handlers say.
    void Sync();
    // Shows the combo entry (0 .. 4) without telling onSplitRule.
    void SelectSplitEntry(int entry);
    [[nodiscard]] QComboBox& SplitCombo() const { return *splitCombo; }
    // The button of a command id, or null.
    [[nodiscard]] QAbstractButton* Button(std::uint32_t id) const;

    std::function<void(int entry)> onSplitRule;

  private:
    QAbstractButton* AddButton(QAbstractButton* button, std::uint32_t id);

    Ui::CommandRouter& router;
    std::vector<std::pair<std::uint32_t, QAbstractButton*>> buttons;
    QComboBox* splitCombo;
    bool syncing = false;
};

} // namespace Vantrel::QST
