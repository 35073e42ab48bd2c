#pragma once

#include <array>
#include <string_view>
#include <utility>

class QComboBox;

namespace Vantrel::QST {

// One paper of the resize, booklet and handout dialogs: its name and its size (width, height)
// in points, in millimetres and in inches, each column rounded on its own (a size is never
// converted from another column).
struct S_PaperSize {
    std::u16string_view name;
    double pointsWidth;
    double pointsHeight;
    double mmWidth;
    double mmHeight;
    double inchWidth;
    double inchHeight;
};

inline constexpr std::size_t kPaperSizeCount = 37;
// Row 0 ("custom") only gives the start values of a size the user types.
inline constexpr int kCustomPaper = 0;
inline constexpr int kLetterPaper = 4;

[[nodiscard]] const std::array<S_PaperSize, kPaperSizeCount>& PaperSizeTable();

// The row's width and height in the column of the unit (1 millimetres, 2 inches, anything
// else points); a row outside the table gives the custom row.
[[nodiscard]] std::pair<double, double> GetPaperSize(int row, int unit);

// Fills the combo with every name of the table in upper case and selects "LETTER".
void FillPaperCombo(QComboBox& combo);

} // namespace Vantrel::QST
