#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace Vantrel::Common {
class CWinRegKey;
}

namespace Vantrel::QST {

// What the drawing conversion's options dialog decides: the format and palette (the writer's
// DXF kind), the units, the line widths, chaining of touching segments, and where the page
// lands in the drawing at which scale. A plain value.
struct S_AcadChoice {
    bool isDwg = false;
    bool isRgbPalette = false;
    bool unitsMM = true;
    bool zeroWidthLines = false;
    bool mergeSegments = false;
    double insertX = 0.0;
    double insertY = 0.0;
    double scale = 1.0;

    // The writer's kind: 1 DXF, 2 DXF with the RGB palette, 3 DWG, 4 DWG with the RGB palette.
    [[nodiscard]] int DxfKind() const { return (isDwg ? 3 : 1) + (isRgbPalette ? 1 : 0); }
};

// The choices kept in the profile section ("bAcadDXF", "bAcadColorRGB", "bAcadUnitsMM",
// "bZeroWidthForAcadLines", "bAcadMergeSegments"): a missing or other value gives DXF,
// the standard palette, millimetres, the PDF's line widths and no merging. The insertion
// point and the scale are never kept: they start at 0, 0 and 1.
[[nodiscard]] S_AcadChoice LoadAcadChoice(Common::CWinRegKey& section);
void SaveAcadChoice(Common::CWinRegKey& section, const S_AcadChoice& choice);

// Reads the three typed numbers into the choice when each lies in its one range
// (kAcadScaleRange, kAcadInsertRange; numbers read without the locale); otherwise leaves the
// choice alone and gives the warning to show.
[[nodiscard]] std::optional<std::u16string> TakeAcadNumbers(const std::string& x,
                                                            const std::string& y,
                                                            const std::string& scale,
                                                            S_AcadChoice& choice);

// "Convert to AutoCAD": shown before a drawing conversion. Convert takes the typed values
// (a refused one shows its warning and keeps the dialog open, nothing taken) and, with "Keep
// current settings as default" checked, writes the kept choices to the profile section.
class ACAD_Select final : public QDialog {
  public:
    ACAD_Select(QWidget* parent, Common::CWinRegKey& section);

    [[nodiscard]] const S_AcadChoice& Choice() const { return choice; }
    [[nodiscard]] bool IsDwg() const { return choice.isDwg; }
    [[nodiscard]] bool IsRgbPalette() const { return choice.isRgbPalette; }

  protected:
    void accept() override;

  private:
    Common::CWinRegKey& section;
    S_AcadChoice choice;
    QRadioButton* dxf;
    QRadioButton* dwg;
    QRadioButton* standard;
    QRadioButton* rgb;
    QRadioButton* millimeters;
    QRadioButton* inches;
    QRadioButton* fromPdf;
    QRadioButton* zero;
    QLineEdit* x;
    QLineEdit* y;
    QLineEdit* scale;
    QCheckBox* merge;
    QCheckBox* keepDefault;
};

} // namespace Vantrel::QST
