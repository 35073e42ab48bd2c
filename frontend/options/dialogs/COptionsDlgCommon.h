#pragma once

#include "common/CError.h"
#include "frontend/options/OptionTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace Vantrel::KRD {
class IOptions;
}

// What every page of the creation options dialog and of the security wizard shares: the
// objects it edits (the options of the PDF and the front end's settings), the length unit
// (0 inches, 1 millimetres, 2 points; lengths are kept in millimetres), length parsing and
// formatting, and the report of a setter that failed. One thread (the user-interface one).
namespace Vantrel::TRN {

class COptions;
class CSpinEdit;

using IntGetter = std::int32_t (KRD::IOptions::*)() const;
using IntSetter = KRD::CError (KRD::IOptions::*)(std::int32_t);
using RealGetter = double (KRD::IOptions::*)() const;
using RealSetter = KRD::CError (KRD::IOptions::*)(double);
using TextGetter = std::u16string (KRD::IOptions::*)() const;
using TextSetter = KRD::CError (KRD::IOptions::*)(std::u16string_view);

class COptionsDlgCommon {
  public:
    explicit COptionsDlgCommon(QWidget& window) : window(window) {}
    virtual ~COptionsDlgCommon() = default;
    COptionsDlgCommon(const COptionsDlgCommon&) = delete;
    COptionsDlgCommon& operator=(const COptionsDlgCommon&) = delete;

    // Codes 0 and 5 pass; any other shows the error box "Cannot change value" over the page.
    bool CheckResult(const KRD::CError& error);
    // Fills the controls from the edited objects; recomputes what is enabled.
    virtual void LoadFromOptions() = 0;
    virtual void UpdateControls() {}
    virtual void SetOptions(KRD::IOptions* edited) { options = edited; }
    virtual void SetCreatorOptions(COptions* edited) { creatorOptions = edited; }
    virtual void SetUnits(int unit) { units = unit; }

    static void MmToInches(double& value) { value /= 25.4; }
    static void MmToPoints(double& value) { value = value / 25.4 * 72; }
    static void InchesToMm(double& value) { value *= 25.4; }
    static void PointsToMm(double& value) { value = value / 72 * 25.4; }
    // The text's leading number in the current unit, as millimetres (0 for no number).
    [[nodiscard]] double ParseLength(const QString& text) const;
    // Inches "%.2f", millimetres "%.1f", points truncated "%d".
    [[nodiscard]] QString FormatLength(double millimetres) const;

    // The spin edit's text checked against the spin's range: empty text shows the position
    // again; a number outside the range is refused with "Minimum value is: %d" or "Maximum
    // value is: %d" and the edit shows that bound, nothing stored; a number inside is handed
    // to the setter. True when the setter was called.
    bool ApplySpinInt(CSpinEdit& spin, IntSetter setter);
    bool ApplySpinFloat(CSpinEdit& spin, RealSetter setter);

    [[nodiscard]] QWidget& Window() const { return window; }

  protected:
    // Controls bound to one option: each shows its value when the page loads (LoadBound) and
    // stores a change at once; `after` runs after a store (to update the page). Lists store
    // their index; boxes 1 when checked; text edits and spin edits store when they are left;
    // a spin's range is the option's own range in the options table.
    QCheckBox* BindBox(QWidget* parent,
                       int id,
                       const QString& label,
                       IntGetter getter,
                       IntSetter setter,
                       std::function<void()> after = {});
    QComboBox* BindList(QWidget* parent,
                        int id,
                        const QStringList& entries,
                        IntGetter getter,
                        IntSetter setter,
                        std::function<void()> after = {});
    QLineEdit* BindText(QWidget* parent,
                        int id,
                        TextGetter getter,
                        TextSetter setter,
                        std::function<void()> after = {});
    CSpinEdit* BindSpin(QWidget* parent,
                        int editId,
                        int spinId,
                        KRD::OptionId range,
                        IntGetter getter,
                        IntSetter setter);
    // An angle: shown truncated to a whole number, stored as a real.
    CSpinEdit* BindRealSpin(QWidget* parent,
                            int editId,
                            int spinId,
                            KRD::OptionId range,
                            RealGetter getter,
                            RealSetter setter);
    // A length: shown in the current unit by ShowLengths, stored in millimetres when the edit
    // is left and `editable` (when given) says so.
    QLineEdit* BindLength(QWidget* parent,
                          int id,
                          RealGetter getter,
                          RealSetter setter,
                          std::function<bool()> editable = {});
    // Shows every bound control's value (lengths included).
    void LoadBound();
    void ShowLengths();
    // Hands a value to a setter of the edited options and checks its result.
    void Store(IntSetter setter, std::int32_t value);

    QWidget& window;
    KRD::IOptions* options = nullptr;
    COptions* creatorOptions = nullptr;
    int units = 0;

  private:
    std::vector<std::function<void()>> loaders;
    std::vector<std::function<void()>> lengthLoaders;
};

// Shows the refusal "128 bit encryption requires PDF version to be 1.4 or higher" over a page.
void Show128BitRefusal(QWidget& owner);

} // namespace Vantrel::TRN
