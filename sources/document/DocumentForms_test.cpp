/*
 * Checks the form widgets a document reports for a page, going through the public document class
 * and not the reader function itself. One test compares a fixture form with a table of expected
 * records, in page order. The other builds a small PDF whose text value and option list exceed the
 * bounds, then opens a page without a form.
 */
#include "sources/document/DocumentForms.h"

#include "sources/document/C_Document.h"
#include "tests/fixtures/FormPdf.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Kind = DocumentFieldKind;

// Every shown widget of the form with its kind, value, state and choice, its rectangle in
// display points (y down from the page's top); the malformed widgets are skipped.
TEST(DocumentFormsTest, TheFormsWidgetsWithTheirValuesWhereThePageShowsThem) {
    Testing::TempDir dir;
    Testing::WriteFormControlsPdf(dir / "form.pdf");
    const auto document = C_Document::Open(dir / "form.pdf");
    const std::vector<S_DocumentFormWidget> widgets = document->FormWidgets(1);
    struct Expected {
        Kind kind;
        const char* value;
        bool checked;
        std::int32_t selected;
        double left;
        double top;
    };
    // The three radio buttons share the value "Green" and differ only in their checked state. For
    // the list box the value is the export text "p", while the choice points at index 1, whose
    // display text is "Pear". A selected index of -1 means no option matched or the field has
    // none.
    const Expected expected[] = {
        {Kind::Text, "Ada Lovelace", false, -1, 150, 72},
        {Kind::MultiLineText, "First line\nSecond line", false, -1, 150, 112},
        {Kind::ReadOnlyText, "3.5", false, -1, 150, 202},
        {Kind::CheckBox, "Yes", true, -1, 150, 248},
        {Kind::CheckBox, "Off", false, -1, 250, 248},
        {Kind::RadioButton, "Green", false, -1, 150, 288},
        {Kind::RadioButton, "Green", true, -1, 200, 288},
        {Kind::RadioButton, "Green", false, -1, 250, 288},
        {Kind::Combo, "Porto", false, 1, 150, 332},
        {Kind::ListBox, "p", false, 1, 150, 372},
        {Kind::PushButton, "", false, -1, 150, 440},
    };
    // This has to stop the test on a mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(widgets.size(), std::size(expected));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(widgets[i].kind, expected[i].kind);
        EXPECT_EQ(widgets[i].value, expected[i].value);
        EXPECT_EQ(widgets[i].checked, expected[i].checked);
        EXPECT_EQ(widgets[i].selected, expected[i].selected);
        EXPECT_DOUBLE_EQ(widgets[i].rect.left, expected[i].left);
        EXPECT_DOUBLE_EQ(widgets[i].rect.top, expected[i].top);
    }
    EXPECT_TRUE(widgets[0].border);
    EXPECT_EQ(widgets[2].quadding, 2);
    EXPECT_EQ(widgets[8].options, (std::vector<std::string>{"Lisbon", "Porto", "Faro"}));
    EXPECT_EQ(widgets[9].options, (std::vector<std::string>{"Apple", "Pear", "Cherry"}));
    EXPECT_EQ(widgets[10].caption, "Submit");
}

// Hostile values are bounded: a long value is cut, a choice with very many options keeps the
// first ones; a page without a form has no widgets.
TEST(DocumentFormsTest, LongValuesAndOptionListsAreBounded) {
    Testing::TempDir dir;
    // The value has 3 * 4096 = 12288 characters, of which 4096 should remain.
    const std::string longValue(3 * kMaxFormTextLength, 'x');
    std::string options;
    // Writes 1050 options, (o0) to (o1049), each a plain string that serves as both export and
    // display text.
    for (std::size_t i = 0; i < kMaxFormOptions + 50; ++i) {
        options += "(o" + std::to_string(i) + ") ";
    }
    Testing::PdfBuilder pdf;
    // The objects refer to each other by number in the order they are added: 1 catalog, 2 page
    // tree, 3 page, 4 text field, 5 choice field. Adding one in between would shift the references
    // after it.
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R] >>");
    pdf.AddObject("<< /Type /Annot /Subtype /Widget /FT /Tx /T (long) /V (" + longValue +
                  ") /Rect [10 10 100 30] >>");
    pdf.AddObject("<< /Type /Annot /Subtype /Widget /FT /Ch /T (many) /V (o3) /Opt [" + options +
                  "] /Rect [10 40 100 90] >>");
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(dir / "bounds.pdf");
    const auto document = C_Document::Open(dir / "bounds.pdf");
    const std::vector<S_DocumentFormWidget> widgets = document->FormWidgets(1);
    ASSERT_EQ(widgets.size(), 2u);
    // The bound counts UTF-16 units and size() counts UTF-8 bytes; they agree because the value is
    // plain ASCII.
    EXPECT_EQ(widgets[0].value.size(), kMaxFormTextLength);
    EXPECT_EQ(widgets[1].options.size(), kMaxFormOptions);
    // The value "o3" matches the fourth option, index 3, well inside the part of the list that is
    // kept.
    EXPECT_EQ(widgets[1].selected, 3);

    Testing::PdfBuilder::OnePageText("No form").WriteTo(dir / "plain.pdf");
    EXPECT_TRUE(C_Document::Open(dir / "plain.pdf")->FormWidgets(1).empty());
}

} // namespace
} // namespace Vantrel::QST
