/*
 * Ties Qt controls to the getters and setters of the edited options, so that a page passes member
 * pointers instead of writing its own slots. Binding a control does two things: it connects the
 * user's change to a store, and it queues a loader that copies the option's value back into the
 * control. Lengths have a loader list of their own, so they can be shown again in another unit
 * while the other controls stay as they are. Loaders read the options pointer when they run, so
 * the object must be set before LoadBound is called.
 */
#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include "common/ErrorBox.h"
#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/OptionsPageParts.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace Vantrel::TRN {

// False means the user has already seen the error box, which is why the callers here drop the
// result instead of reporting again.
bool COptionsDlgCommon::CheckResult(const KRD::CError& error) {
    if (error.code == kNoError || error.code == kSkipped) {
        return true;
    }
    Common::ShowErrorBox(&window, u"Cannot change value", error);
    return false;
}

double COptionsDlgCommon::ParseLength(const QString& text) const {
    // The leading number as a C-locale value: a length is never read through the locale.
    const std::string bytes = text.trimmed().toStdString();
    // Stays 0 when from_chars finds no number. Parsing stops at the first character that does not
    // fit, so "12.5 mm" gives 12.5 and "12,5" gives 12.
    double value = 0;
    (void)std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // Unit 1 needs no conversion. In inches 8.5 becomes 8.5 * 25.4 = 215.9 mm; in points 72
    // becomes 25.4 mm.
    if (units == 0) {
        InchesToMm(value);
    } else if (units == 2) {
        PointsToMm(value);
    }
    return value;
}

QString COptionsDlgCommon::FormatLength(double millimetres) const {
    double value = millimetres;
    if (units == 0) {
        MmToInches(value);
        return QString::number(value, 'f', 2);
    }
    if (units == 2) {
        MmToPoints(value);
        return QString::number(static_cast<long long>(std::trunc(value)));
    }
    return QString::number(value, 'f', 1);
}

namespace {

void ShowRangeError(QWidget& owner, const char* format, std::int32_t bound) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QString::fromLatin1(format).arg(bound), QMessageBox::Ok, &owner);
    (void)Ui::RunModal(box);
}

// The spin edit's text as a number inside its range, or nothing (the edit then shows the
// position or the bound that was crossed, after the message).
std::optional<std::int32_t> CheckedSpinValue(QWidget& owner, CSpinEdit& spin) {
    const QString text = spin.Edit().text().trimmed();
    if (text.isEmpty()) {
        spin.SetPosition(spin.Position());
        return std::nullopt;
    }
    const std::int32_t value = LeadingInteger(text);
    // Both bounds are themselves accepted. A refused number is not clamped into the result: the
    // caller gets nothing, even though the edit now shows the bound.
    if (value < spin.Low()) {
        ShowRangeError(owner, "Minimum value is: %1", spin.Low());
        spin.Edit().setText(QString::number(spin.Low()));
        return std::nullopt;
    }
    if (value > spin.High()) {
        ShowRangeError(owner, "Maximum value is: %1", spin.High());
        spin.Edit().setText(QString::number(spin.High()));
        return std::nullopt;
    }
    // The position follows an accepted number, so a later empty edit falls back to this value.
    spin.SetPosition(value);
    return value;
}

} // namespace

bool COptionsDlgCommon::ApplySpinInt(CSpinEdit& spin, IntSetter setter) {
    const std::optional<std::int32_t> value = CheckedSpinValue(window, spin);
    // The text is checked before the options pointer, so a page without options still corrects the
    // edit and shows the range messages, but stores nothing.
    if (!value || options == nullptr) {
        return false;
    }
    // The true returned below says that the setter ran, not that it succeeded; CheckResult has
    // already shown a failure.
    CheckResult((options->*setter)(*value));
    return true;
}

bool COptionsDlgCommon::ApplySpinFloat(CSpinEdit& spin, RealSetter setter) {
    const std::optional<std::int32_t> value = CheckedSpinValue(window, spin);
    if (!value || options == nullptr) {
        return false;
    }
    CheckResult((options->*setter)(static_cast<double>(*value)));
    return true;
}

void COptionsDlgCommon::Store(IntSetter setter, std::int32_t value) {
    if (options != nullptr) {
        CheckResult((options->*setter)(value));
    }
}

QCheckBox* COptionsDlgCommon::BindBox(QWidget* parent,
                                      int id,
                                      const QString& label,
                                      IntGetter getter,
                                      IntSetter setter,
                                      std::function<void()> after) {
    auto* box = new QCheckBox(label, parent);
    box->setObjectName(ControlName(id));
    // Qt does not emit clicked for setChecked, so loading a page does not store the shown values
    // again. The follow-up runs even when the setter refused the value.
    QObject::connect(box, &QCheckBox::clicked, &window, [this, setter, after](bool checked) {
        Store(setter, checked ? 1 : 0);
        if (after) {
            after();
        }
    });
    // Loaders do not test the options pointer; LoadBound and ShowLengths do it once before running
    // them. A value other than 1 shows as unchecked.
    loaders.emplace_back([this, box, getter] { box->setChecked((options->*getter)() == 1); });
    return box;
}

QComboBox* COptionsDlgCommon::BindList(QWidget* parent,
                                       int id,
                                       const QStringList& entries,
                                       IntGetter getter,
                                       IntSetter setter,
                                       std::function<void()> after) {
    auto* list = new QComboBox(parent);
    list->setObjectName(ControlName(id));
    list->addItems(entries);
    // The index is the stored value, so reordering or inserting entries changes what existing
    // values mean. Qt emits activated for a user's choice, even of the entry already selected, but
    // not for setCurrentIndex.
    QObject::connect(list, &QComboBox::activated, &window, [this, setter, after](int index) {
        Store(setter, index);
        if (after) {
            after();
        }
    });
    // A stored value that names no entry selects none.
    loaders.emplace_back([this, list, getter] { list->setCurrentIndex((options->*getter)()); });
    return list;
}

QLineEdit* COptionsDlgCommon::BindText(
    QWidget* parent, int id, TextGetter getter, TextSetter setter, std::function<void()> after) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    QObject::connect(edit, &QLineEdit::editingFinished, &window, [this, edit, setter, after] {
        // Unlike a box or a list, a text edit without options also skips the follow-up.
        if (options == nullptr) {
            return;
        }
        CheckResult((options->*setter)(edit->text().toStdU16String()));
        if (after) {
            after();
        }
    });
    loaders.emplace_back(
        [this, edit, getter] { edit->setText(QString::fromStdU16String((options->*getter)())); });
    return edit;
}

CSpinEdit* COptionsDlgCommon::BindSpin(QWidget* parent,
                                       int editId,
                                       int spinId,
                                       KRD::OptionId range,
                                       IntGetter getter,
                                       IntSetter setter) {
    // The limits are handed to the spin once, here; ApplySpinInt later checks against the spin's
    // own Low and High.
    const KRD::S_OptionSpec& spec = KRD::SpecOf(range);
    auto* spin = new CSpinEdit(parent, editId, spinId, spec.minimum, spec.maximum);
    spin->OnCommit([this, spin, setter] { (void)ApplySpinInt(*spin, setter); });
    loaders.emplace_back([this, spin, getter] { spin->SetPosition((options->*getter)()); });
    return spin;
}

CSpinEdit* COptionsDlgCommon::BindRealSpin(QWidget* parent,
                                           int editId,
                                           int spinId,
                                           KRD::OptionId range,
                                           RealGetter getter,
                                           RealSetter setter) {
    const KRD::S_OptionSpec& spec = KRD::SpecOf(range);
    auto* spin = new CSpinEdit(parent, editId, spinId, spec.minimum, spec.maximum);
    spin->OnCommit([this, spin, setter] { (void)ApplySpinFloat(*spin, setter); });
    // Truncation goes toward zero: 12.7 shows as 12 and -12.7 as -12. A commit stores the whole
    // number from the edit, so the fraction does not survive it.
    loaders.emplace_back([this, spin, getter] {
        spin->SetPosition(static_cast<std::int32_t>(std::trunc((options->*getter)())));
    });
    return spin;
}

QLineEdit* COptionsDlgCommon::BindLength(
    QWidget* parent, int id, RealGetter getter, RealSetter setter, std::function<bool()> editable) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    QObject::connect(edit, &QLineEdit::editingFinished, &window, [this, edit, setter, editable] {
        // The condition is asked each time the edit is left, not when it is bound, so it can
        // depend on the current state of another control. An empty function means the edit may
        // always store.
        if (options == nullptr || (editable && !editable())) {
            return;
        }
        // Narrowed to float as the stored lengths are.
        const auto millimetres = static_cast<float>(ParseLength(edit->text()));
        CheckResult((options->*setter)(static_cast<double>(millimetres)));
    });
    lengthLoaders.emplace_back(
        [this, edit, getter] { edit->setText(FormatLength((options->*getter)())); });
    return edit;
}

// Loaders run in the order the controls were bound, and the lengths come last.
void COptionsDlgCommon::LoadBound() {
    if (options == nullptr) {
        return;
    }
    for (const auto& load : loaders) {
        load();
    }
    ShowLengths();
}

void COptionsDlgCommon::ShowLengths() {
    if (options == nullptr) {
        return;
    }
    for (const auto& load : lengthLoaders) {
        load();
    }
}

// Only informs the user: it changes no option and no control, so putting back a refused choice is
// left to the caller.
void Show128BitRefusal(QWidget& owner) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QStringLiteral("128 bit encryption requires PDF version to be 1.4 or higher"),
                    QMessageBox::Ok, &owner);
    (void)Ui::RunModal(box);
}

} // namespace Vantrel::TRN
