#pragma once

#include "app/shell/C_SidePanel.h"
#include "app/tools/StampDrawing.h"
#include "app/tools/StampPageList.h"

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

// What the two stamp panels share: the large apply button beside the page range (current
// page, all pages of a parity, a range of a parity, a typed list), the rotation, opacity and
// placement, and the position with its offsets and their unit (inch at first; choosing one
// makes it the edit dialogs' unit and converts the offsets). The panel keeps its settings for
// the life of the frame. Controls are named "ctl<id>". One thread.
class C_StampPanel : public C_SidePanel {
  public:
    // The control ids of one panel's shared controls.
    struct S_Ids {
        int apply;
        std::array<int, 4> modes;
        int pagesParity, from, to, rangeParity, list;
        int rotate, opacity, placement, horizontal, vertical, offsetX, offsetY, unit;
    };

    // The pages chosen, in a document of `count` pages shown at `current`.
    [[nodiscard]] std::vector<int> PageList(int current, int count) const;
    [[nodiscard]] S_StampPlacement Placement() const;
    void SetRangeMode(int mode);
    void SetListText(const QString& text);

  protected:
    C_StampPanel(int index,
                 std::uint16_t templateId,
                 const QString& title,
                 Ui::CommandBinder& binder,
                 std::uint32_t applyCommand,
                 const S_Ids& ids,
                 QWidget* parent);

    // Builds the heading's content row (the derived panel's), then the shared blocks, then the
    // derived panel's sizing block (`AddSizing`) and the position.
    void BuildPanel(const QString& applyText,
                    const std::function<void(QVBoxLayout&)>& addContent,
                    const std::function<void(QVBoxLayout&)>& addSizing);
    [[nodiscard]] static QLabel* Heading(const QString& text, QWidget* parent);
    // Enables the position controls (not while a stamp is stretched over the page).
    void EnablePosition(bool enabled);

  private:
    [[nodiscard]] int RangeMode() const;
    void OnRangeMode();
    void OnUnitChanged();

    Ui::CommandBinder& binder;
    std::uint32_t applyCommand;
    S_Ids ids;
    std::array<QRadioButton*, 4> modes{};
    QComboBox* pagesParity = nullptr;
    QSpinBox* fromBox = nullptr;
    QSpinBox* toBox = nullptr;
    QComboBox* rangeParity = nullptr;
    QLineEdit* listEdit = nullptr;
    QSpinBox* rotateBox = nullptr;
    QSpinBox* opacityBox = nullptr;
    QComboBox* placementBox = nullptr;
    QComboBox* horizontalBox = nullptr;
    QComboBox* verticalBox = nullptr;
    QDoubleSpinBox* offsetX = nullptr;
    QDoubleSpinBox* offsetY = nullptr;
    QComboBox* unitBox = nullptr;
    int offsetUnit = 2;
};

} // namespace Vantrel::QST
