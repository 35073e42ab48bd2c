#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QLineEdit;
class QToolButton;

// An edit for a whole number with up and down arrows beside it. The edit takes any text (the
// page checks it against the range when the edit is left); the arrows step a position that
// stays inside the range and write it into the edit. The edit is named "ctl<editId>", the
// arrows "ctl<spinId>". One thread.
namespace Vantrel::TRN {

class CSpinEdit final : public QWidget {
  public:
    CSpinEdit(QWidget* parent, int editId, int spinId, double low, double high);

    [[nodiscard]] QLineEdit& Edit() const { return *edit; }
    [[nodiscard]] std::int32_t Low() const { return low; }
    [[nodiscard]] std::int32_t High() const { return high; }
    [[nodiscard]] std::int32_t Position() const { return position; }
    // Moves the position (kept inside the range) and shows it in the edit.
    void SetPosition(std::int32_t value);
    // Called when the edit is left and after an arrow step: the page stores the value.
    void OnCommit(std::function<void()> commit) { onCommit = std::move(commit); }

  private:
    void Step(std::int32_t by);

    QLineEdit* edit;
    QToolButton* up;
    QToolButton* down;
    std::int32_t low;
    std::int32_t high;
    std::int32_t position;
    std::function<void()> onCommit;
};

} // namespace Vantrel::TRN
