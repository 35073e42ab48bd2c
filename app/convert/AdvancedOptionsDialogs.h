#pragma once

#include "convert/model/ConversionOptions.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace Vantrel::QST {

// What the advanced options dialogs show and take: the sensitivity (30, 60 or 125; another
// stored factor checks none, and taking none stores 30), the normaliser boxes, and the Word
// dialog's margin and column width texts or the Excel dialog's two boxes.
struct S_AdvancedChoice {
    std::optional<std::int32_t> factor;
    bool words = false;
    bool numbers = false;
    bool eliminateRepeated = false;
    bool keepFonts = false;
    bool keepHyphens = false;   // Word
    std::string marginText;     // Word, inches
    std::string columnText;     // Word, inches
    bool trailingMinus = false; // Excel
    bool rowsToColumns = false; // Excel
};

// Which value a taking refused, so its warning is shown.
enum class AdvancedRefusal { None, Margin, ColumnWidth };

// The dialog's choice from the options.
[[nodiscard]] S_AdvancedChoice AdvancedChoiceOf(const ConversionOptions& options);
// Takes a Word dialog's choice into the options: the boxes and the factor always; the margin
// (0 to 1 inch, each page margin that times 72 points) and the column width (1 to 10 inches,
// in twips) only when inside their ranges; a value outside keeps the old one.
[[nodiscard]] AdvancedRefusal TakeWordAdvanced(const S_AdvancedChoice& choice,
                                               ConversionOptions& options);
void TakeExcelAdvanced(const S_AdvancedChoice& choice, ConversionOptions& options);

// The modal "Advanced Options" dialog of the Word panel (word) or of the Excel panel; OK takes
// the choice into the program's options (after the warnings of refused values) and accepts.
class C_AdvancedOptionsDialog final : public QDialog {
  public:
    C_AdvancedOptionsDialog(QWidget* parent, bool word);

    [[nodiscard]] S_AdvancedChoice Choice() const;

  protected:
    void accept() override;

  private:
    bool word;
    QRadioButton* hyper;
    QRadioButton* sensitive;
    QRadioButton* standard;
    QCheckBox* words;
    QCheckBox* numbers;
    QCheckBox* eliminate;
    QCheckBox* keepFonts;
    QCheckBox* hyphens = nullptr;
    QLineEdit* margin = nullptr;
    QLineEdit* column = nullptr;
    QCheckBox* trailingMinus = nullptr;
    QCheckBox* rowsToColumns = nullptr;
};

} // namespace Vantrel::QST
