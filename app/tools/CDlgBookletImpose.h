#pragma once

#include "app/tools/Imposition.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QSpinBox;
class QVBoxLayout;

namespace Vantrel::QST {

class CColorComboBox;
class UnitSpinBox;

// What the booklet and handout dialogs share: the paper and sheet size, orientation, scaling,
// margins, gutter, printer marks with their offsets, length, width and colour, the bleed and
// the unit (the edit dialogs' unit; choosing another converts every length). Controls are named
// "ctl<id>". One thread.
class CDlgBookletImpose : public QDialog {
  public:
    // The accepted settings, lengths in MeasureUnit().
    [[nodiscard]] S_ImposeSettings Settings() const;
    // The sheet as printed: portrait (1) puts the shorter side across, landscape (2) the
    // longer one, Auto (0) as entered.
    [[nodiscard]] std::pair<double, double> SheetSize() const;
    void SetMarks(int marks);
    void SetOrientation(int orientation);

  protected:
    CDlgBookletImpose(QWidget* parent, const QString& caption, int orientation);

    // Where a derived dialog puts its own controls.
    [[nodiscard]] QVBoxLayout& OwnArea() const { return *ownArea; }
    // Makes a length box in MeasureUnit() whose limits are given in inches.
    [[nodiscard]] UnitSpinBox* LengthBox(int id, double value, double minInches, double maxInches);
    // The gutter width box (a handout enables it with its gutter position).
    [[nodiscard]] UnitSpinBox& GutterBox() const { return *gutter; }
    // Called after the unit changed, for the derived dialog's own lengths.
    virtual void OnUnitChanged() {}

  private:
    void OnPaperChanged();
    void OnUnit();
    void UpdateStates();

    QComboBox* paper;
    UnitSpinBox* sheetWidth;
    UnitSpinBox* sheetHeight;
    QComboBox* orientation;
    QComboBox* scaleMode;
    UnitSpinBox* scaleWidth;
    UnitSpinBox* scaleHeight;
    QCheckBox* proportional;
    UnitSpinBox* marginSides;
    UnitSpinBox* marginEdges;
    UnitSpinBox* gutter;
    QComboBox* marks;
    UnitSpinBox* offsetX;
    UnitSpinBox* offsetY;
    UnitSpinBox* lineLength;
    UnitSpinBox* lineWidth;
    CColorComboBox* markColour;
    QComboBox* bleedMode;
    UnitSpinBox* bleedSides;
    UnitSpinBox* bleedEdges;
    QComboBox* unitBox;
    QVBoxLayout* ownArea;
    std::vector<UnitSpinBox*> lengths;
};

// "Booklet": two pages side by side on each sheet side, normal or book binding (folds of a
// number of sheets), with creep.
class CDlgBooklet final : public CDlgBookletImpose {
  public:
    CDlgBooklet(QWidget* parent, int pageCount);

    [[nodiscard]] std::unique_ptr<C_ImposeLayout> Layout() const;
    void SetBinding(int binding);

  private:
    QComboBox* binding;
    UnitSpinBox* creep;
    QSpinBox* sheetsPerFold;
    QCheckBox* fillUp;
};

// "Handout Formatting": a grid of pages on each sheet in one of three orders, with spacing,
// gutter, repeats and two-sided printing.
class CDlgImpose final : public CDlgBookletImpose {
  public:
    explicit CDlgImpose(QWidget* parent);

    [[nodiscard]] std::unique_ptr<C_ImposeLayout> Layout() const;
    void SetLayoutPreset(int preset);
    void SetDoubleSided(int mode);

  private:
    void UpdateGrid();

    QComboBox* layout;
    QSpinBox* rows;
    QSpinBox* columns;
    UnitSpinBox* horizontalSpacing;
    UnitSpinBox* verticalSpacing;
    QComboBox* gutterPosition;
    QComboBox* repeat;
    QSpinBox* copies;
    QComboBox* ordering;
    QComboBox* doubleSided;
};

} // namespace Vantrel::QST
