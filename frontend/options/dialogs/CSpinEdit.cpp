/*
 * Pairs a free text edit with arrows that step a separate, clamped position. An arrow click goes
 * through Step to SetPosition, which writes the edit, and then calls `onCommit`; leaving the edit
 * calls `onCommit` alone, without parsing the text or moving the position.
 */
#include "frontend/options/dialogs/CSpinEdit.h"

#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Vantrel::TRN {

// The bounds lose any fraction, so 1.9 becomes 1. The edit stays empty until the first
// SetPosition, though the position already equals `low`.
CSpinEdit::CSpinEdit(QWidget* parent, int editId, int spinId, double lowIn, double highIn)
    : QWidget(parent), edit(new QLineEdit(this)), up(new QToolButton(this)),
      down(new QToolButton(this)), low(static_cast<std::int32_t>(lowIn)),
      high(static_cast<std::int32_t>(highIn)), position(low) {
    edit->setObjectName(ControlName(editId));
    up->setObjectName(ControlName(spinId));
    down->setObjectName(ControlName(spinId) + QStringLiteral("down"));
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    const int arrowHeight = edit->sizeHint().height() / 2;
    for (QToolButton* arrow : {up, down}) {
        arrow->setFixedSize(arrowHeight + 6, arrowHeight);
        arrow->setAutoRepeat(true);
        // Clicking an arrow leaves the focus in the edit, so it does not trigger editingFinished
        // before the step.
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit, 1);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    layout->addLayout(arrows);
    setFocusProxy(edit);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        if (onCommit) {
            onCommit();
        }
    });
}

void CSpinEdit::SetPosition(std::int32_t value) {
    position = std::clamp(value, low, high);
    edit->setText(QString::number(position));
}

void CSpinEdit::Step(std::int32_t by) {
    // The sum is made in 64 bits so that 2147483647 + 1 cannot overflow before clamping. At a
    // limit, `onCommit` still runs.
    const std::int64_t next = static_cast<std::int64_t>(position) + by;
    SetPosition(static_cast<std::int32_t>(std::clamp<std::int64_t>(next, low, high)));
    if (onCommit) {
        onCommit();
    }
}

} // namespace Vantrel::TRN
