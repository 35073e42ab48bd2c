#pragma once

#include "common/CError.h"

#include <QString>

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

    [[nodiscard]] QWidget& Window() const { return window; }

  protected:
    QWidget& window;
    KRD::IOptions* options = nullptr;
    COptions* creatorOptions = nullptr;
    int units = 0;
};

// Shows the refusal "128 bit encryption requires PDF version to be 1.4 or higher" over a page.
void Show128BitRefusal(QWidget& owner);

} // namespace Vantrel::TRN
