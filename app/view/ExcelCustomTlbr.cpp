// The custom Excel bar: mode buttons, the columns' and rows' commands and the split rule.
#include "app/view/ExcelCustomTlbr.h"

#include "app/shell/ShellCommands.h"
#include "app/shell/ShellStrings.h"
#include "app/view/CustomExcelChoices.h"
#include "platform/ui/CommandRouter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace Vantrel::QST {

namespace {

// Auto-exclusive buttons with the same parent release one another. The layout gives all four mode
// buttons the bar as parent, so they form one group.
QPushButton* ModeButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    return button;
}

// The label's own font is copied and only its weight changed, so family and size follow the
// application's style.
QLabel* GroupLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Each command widget passes through AddButton, which ties it to its command id, before it is
// placed in a row. The labels and the combo box have no command and are only placed.
ExcelCustomTlbr::ExcelCustomTlbr(Ui::CommandRouter& router, QWidget* parent)
    : QWidget(parent), router(router), splitCombo(new QComboBox) {
    setObjectName(QStringLiteral("ExcelCustomTlbr"));
    // Two rows, each control at least as wide as its text: the modes with the columns' and
    // the rows' commands, then the split rule with Convert and Cancel.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 3, 6, 3);
    rows->setSpacing(3);
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    rows->addLayout(top);
    rows->addLayout(bottom);
    const auto add = [](QHBoxLayout* row, QWidget* widget) {
        widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        row->addWidget(widget);
    };
    add(top, GroupLabel(QStringLiteral("Active mode")));
    add(top, AddButton(ModeButton(QStringLiteral("Selection")), Command::kExcelModeSelection));
    add(top, AddButton(ModeButton(QStringLiteral("Columns")), Command::kExcelModeColumns));
    add(top, AddButton(ModeButton(QStringLiteral("Rows")), Command::kExcelModeRows));
    add(top, AddButton(ModeButton(QStringLiteral("Sections")), Command::kExcelModeSections));
    top->addSpacing(12);
    add(top, GroupLabel(QStringLiteral("Columns")));
    add(top, AddButton(new QPushButton(QStringLiteral("Recalculate")), Command::kExcelRecalculate));
    add(top, AddButton(new QPushButton(QStringLiteral("Types...")), Command::kExcelColumnTypes));
    top->addSpacing(12);
    add(top, GroupLabel(QStringLiteral("Rows")));
    add(top, AddButton(new QCheckBox(QStringLiteral("Enable")), Command::kExcelRowsEnable));
    add(top, AddButton(new QPushButton(QStringLiteral("Calculate")), Command::kExcelRowsCalculate));
    add(top, AddButton(new QCheckBox(QStringLiteral("Show")), Command::kExcelRowsShow));
    top->addStretch(1);
    add(bottom, new QLabel(QStringLiteral("If column line intersects text pattern:")));
    // The order must match SplitRuleOfEntry, because the combo index is handed on as the entry
    // number: index 2 means {1, 0}.
    constexpr std::array<std::uint32_t, kSplitEntries> kEntries = {
        kStrSplitNever, kStrSplitAlways, kStrSplitBetweenWords, kStrSplitAfterOneSpace,
        kStrSplitAfterTwoSpaces};
    for (const std::uint32_t id : kEntries) {
        splitCombo->addItem(LoadResourceText(id));
    }
    splitCombo->setCurrentIndex(0);
    splitCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    add(bottom, splitCombo);
    bottom->addSpacing(12);
    add(bottom, AddButton(new QPushButton(QStringLiteral("Convert")), Command::kExcelConvert));
    add(bottom, AddButton(new QPushButton(QStringLiteral("Cancel")), Command::kExcelCancel));
    bottom->addStretch(1);
    // Connected after the entries are filled in and the first one is selected, so building the bar
    // reports no rule.
    connect(splitCombo, &QComboBox::currentIndexChanged, this, [this](int entry) {
        // An empty std::function throws when called, so a bar without a receiver must stop here.
        if (!syncing && onSplitRule) {
            onSplitRule(entry);
        }
    });
}

// Registers a button under its command id and returns it for placing. The list holds plain
// pointers; the widgets are owned by the bar through its layout.
QAbstractButton* ExcelCustomTlbr::AddButton(QAbstractButton* button, std::uint32_t id) {
    // A click must not take the keyboard focus away from the widget that has it.
    button->setFocusPolicy(Qt::NoFocus);
    buttons.emplace_back(id, button);
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        static_cast<void>(this->router.Send(id));
        // The click has already toggled a checkable button, whatever the command did. Querying
        // again puts the real state back, also on the other buttons the command may have affected.
        Sync();
    });
    return button;
}

QAbstractButton* ExcelCustomTlbr::Button(std::uint32_t id) const {
    for (const auto& [command, button] : buttons) {
        if (command == id) {
            return button;
        }
    }
    return nullptr;
}

// Asks the router for the state of each registered command. setChecked emits toggled but not
// clicked, so updating a button does not send its command.
void ExcelCustomTlbr::Sync() {
    for (const auto& [id, button] : buttons) {
        const Ui::CommandUpdate update = router.Query(id);
        button->setEnabled(update.Enabled());
        if (button->isCheckable()) {
            // Mode buttons are exclusive: one can only be cleared with exclusivity off.
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            button->setChecked(update.Checked());
            // The earlier setting is restored, so check boxes stay independent and mode buttons
            // exclusive.
            button->setAutoExclusive(exclusive);
        }
    }
}

// currentIndexChanged is emitted inside setCurrentIndex, so the flag needs to be up only for that
// one call. An index of -1 leaves no entry selected.
void ExcelCustomTlbr::SelectSplitEntry(int entry) {
    syncing = true;
    splitCombo->setCurrentIndex(entry);
    syncing = false;
}

} // namespace Vantrel::QST
