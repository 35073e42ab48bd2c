#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

// What booklets and handouts share, lengths in `unit` (0 point, 1 mm, 2 inch).
struct S_ImposeSettings {
    int unit = 2;
    double sheetWidth = 11; // the sheet as it is printed (orientation applied)
    double sheetHeight = 8.5;
    int scaleMode = 0; // 0 fit the cell, 1 the page's own size, 2 the size given
    double scaleWidth = 0;
    double scaleHeight = 0;
    bool proportional = true;
    double marginSides = 0.25;
    double marginEdges = 0.25;
    double gutter = 0.25;
    int marks = 0; // 0 none, 1 crop marks, 2 corner marks, 3 centre marks
    double markOffsetX = 0.04;
    double markOffsetY = 0.04;
    double lineLength = 0.17;
    double lineWidth = 0;
    std::uint32_t markColour = 0; // 0x00BBGGRR
    int bleedMode = 0;            // 0 none, 1 the page's crop box, 2 the bleed given
    double bleedSides = 0;
    double bleedEdges = 0;
};

// Where one cell goes: the sheet (1-based), its top-left corner measured from the sheet's
// top-left corner, its size, and for a booklet the half of the sheet (1 left, 2 right; 0 for a
// handout).
struct S_Cell {
    int sheet = 1;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int half = 0;
};

// How the pages of a document are laid out on the sheets. One object per imposition (a
// handout keeps its cursor). One thread.
class C_ImposeLayout {
  public:
    explicit C_ImposeLayout(const S_ImposeSettings& settings) : settings(settings) {}
    virtual ~C_ImposeLayout() = default;

    [[nodiscard]] virtual int Copies() const = 0;
    [[nodiscard]] virtual int SheetCount(int pages) const = 0;
    [[nodiscard]] virtual int Columns() const = 0;
    [[nodiscard]] virtual int Rows() const = 0;
    // The cell of the g-th placing (1-based) of `pages` pages, for a source page w0 by h0.
    [[nodiscard]] virtual S_Cell NextPlacement(int g, int pages, double w0, double h0) = 0;

    // The content size of a cell for a source page w0 by h0.
    [[nodiscard]] std::pair<double, double> CellContentSize(double w0, double h0) const;
    [[nodiscard]] const S_ImposeSettings& Settings() const { return settings; }

  protected:
    // The printable area of the sheet: without margins, gutters and spacings.
    virtual void ShrinkToPrintable(double& width, double& height) const = 0;
    // The cell kept in the page's proportions from its top-left corner.
    void FitProportionally(S_Cell& cell, double w0, double h0) const;

    S_ImposeSettings settings;
};

struct S_BookletSettings {
    int binding = 0; // 0 normal, 1 book (folds)
    double creep = 0;
    int sheetsPerFold = 5;
    bool fillUpLastFold = false;
};

class C_BookletLayout final : public C_ImposeLayout {
  public:
    C_BookletLayout(const S_ImposeSettings& settings, const S_BookletSettings& booklet)
        : C_ImposeLayout(settings), booklet(booklet) {}

    [[nodiscard]] int Copies() const override { return 1; }
    [[nodiscard]] int SheetCount(int pages) const override;
    [[nodiscard]] int Columns() const override { return 2; }
    [[nodiscard]] int Rows() const override { return 1; }
    [[nodiscard]] S_Cell NextPlacement(int g, int pages, double w0, double h0) override;
    // The output page and half (1 left, 2 right) of page n of `pages`.
    [[nodiscard]] std::pair<int, int> MapPageToSheet(int n, int pages) const;

  protected:
    void ShrinkToPrintable(double& width, double& height) const override;

  private:
    S_BookletSettings booklet;
};

struct S_HandoutSettings {
    int rows = 2;
    int columns = 2;
    double horizontalSpacing = 0.1;
    double verticalSpacing = 0.1;
    int gutterPosition = 0; // 0 none, 1 left, 2 top, 3 right, 4 bottom
    int copies = 1;
    int ordering = 0;    // 0 across, 1 down, 2 stack
    int doubleSided = 0; // 0 none, 1 front and back, 2 gutter only
};

class C_HandoutLayout final : public C_ImposeLayout {
  public:
    C_HandoutLayout(const S_ImposeSettings& settings, const S_HandoutSettings& handout)
        : C_ImposeLayout(settings), handout(handout) {}

    [[nodiscard]] int Copies() const override { return handout.copies; }
    [[nodiscard]] int SheetCount(int pages) const override;
    [[nodiscard]] int Columns() const override { return handout.columns; }
    [[nodiscard]] int Rows() const override { return handout.rows; }
    [[nodiscard]] S_Cell NextPlacement(int g, int pages, double w0, double h0) override;
    // The next cell (sheet, column, row), each 1-based; with "Front & Back" every cell is
    // followed by its mirror on the back of the sheet.
    struct S_Slot {
        int sheet = 1;
        int column = 1;
        int row = 1;
        bool operator==(const S_Slot&) const = default;
    };
    [[nodiscard]] S_Slot NextCell(int pages);

  protected:
    void ShrinkToPrintable(double& width, double& height) const override;

  private:
    S_HandoutSettings handout;
    S_Slot cursor;
    bool backPending = false;
    S_Slot back;
};

// The largest sheet count an imposition may make.
inline constexpr int kMaxSheets = 10000;

// Replaces the pages of document `id` by the sheets of the layout: each old page captured
// (through its crop box for a bleed) and drawn into its cells, with the printer marks. The
// reason when it cannot be done, else empty.
[[nodiscard]] std::u16string
ImposeDocument(Platform::PdfEdit::PdfEditLibrary& library, int id, C_ImposeLayout& layout);

} // namespace Vantrel::QST
