/*
 * Builds small PDF documents in memory, reads their AcroForm and checks the resulting field trees.
 * FormReading joins the document and the form for each test, and OneField supplies the common
 * document with a single field. The table tests check how flags and appearance entries decide a
 * field's type and border. The others check inheritance and grouping among kids, search by object
 * number, and the stops at cycles and at the depth limit.
 */
#include "pdf/reader/C_PDF_AcroForm.h"

#include "pdf/reader/testing/TestPdfDocument.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;
using Testing::TestPdfDocument;

// The order of the members matters: form is built from document's catalog, resolver and limits, so
// document has to be declared first. It is then also destroyed last.
struct FormReading {
    TestPdfDocument document;
    C_PDF_AcroForm form;
    explicit FormReading(PdfBuilder& builder, const S_PDF_Limits& limits = {})
        : document(builder, limits),
          form(document.Catalog("AcroForm"), document.Resolver(), document.Limits()) {}
};

// A form whose one top-level field is object 2 with the given body.
PdfBuilder OneField(const std::string& body) {
    // Objects are numbered from 1 in the order they are added, so the catalog is 1 and the field
    // is 2, the number its Fields array refers to.
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /AcroForm << /Fields [2 0 R] >> >>");
    builder.AddObject(body);
    return builder;
}

struct TypeCase {
    const char* name;
    const char* field;
    FormFieldType type;
    bool textForm;
};

const TypeCase kTypeCases[] = {
    {"PushButton", "<< /FT /Btn /Ff 65536 >>", FormFieldType::PushButton, false},
    {"CheckBox", "<< /FT /Btn >>", FormFieldType::CheckBox, false},
    {"MultiLine", "<< /FT /Tx /Ff 4096 >>", FormFieldType::MultiLineText, true},
    {"SingleLine", "<< /FT /Tx >>", FormFieldType::SingleLineText, true},
    {"ReadOnlyWins", "<< /FT /Tx /Ff 4097 >>", FormFieldType::ReadOnlyText, false},
    {"EditableCombo", "<< /FT /Ch /Ff 393216 >>", FormFieldType::EditableCombo, false},
    {"Combo", "<< /FT /Ch /Ff 131072 >>", FormFieldType::Combo, false},
    {"ListBox", "<< /FT /Ch >>", FormFieldType::ListBox, false},
    {"Signature", "<< /FT /Sig >>", FormFieldType::Signature, false},
    {"HiddenWhateverItsType", "<< /FT /Tx /F 2 >>", FormFieldType::Hidden, false},
    {"NoViewIsHidden", "<< /FT /Btn /F 32 >>", FormFieldType::Hidden, false},
    {"FlagsAsReal", "<< /FT /Tx /Ff 4096.0 >>", FormFieldType::MultiLineText, true},
    {"UnknownType", "<< /FT /Xx >>", FormFieldType::Unknown, false},
};

TEST(CPDFAcroFormTest, FieldTypesRefineByFlags) {
    for (const auto& c : kTypeCases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder = OneField(c.field);
        FormReading reading(builder);
        // These two checks must stop the test on failure, since the lines after them dereference
        // the list and its first field.
        ASSERT_NE(reading.form.FieldList(), nullptr);
        ASSERT_EQ(reading.form.FieldList()->Fields().size(), 1U);
        EXPECT_EQ(reading.form.FieldList()->Fields()[0]->fieldType, c.type);
        EXPECT_EQ(reading.form.FieldList()->HasTextFormField(), c.textForm);
    }
}

struct BorderCase {
    const char* name;
    const char* entries;
    bool border;
};

// Either a visible border style or a border colour is enough. A BS dictionary without W counts as
// width 1, but the underline style gives no border even at width 1, and an empty BC array is no
// colour.
const BorderCase kBorderCases[] = {
    {"NoEntries", "", false},
    {"WidthZeroAndNoColour", "/BS << /W 0 >> /MK << >>", false},
    {"WidthDefaultsToOne", "/BS << /S /S >>", true},
    {"UnderlineHasNone", "/BS << /W 1 /S /U >>", false},
    {"BorderColour", "/MK << /BC [0 0 1] >>", true},
    {"EmptyBorderColour", "/MK << /BC [] >>", false},
};

TEST(CPDFAcroFormTest, BorderFlagFollowsStyleAndColour) {
    for (const auto& c : kBorderCases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder = OneField(std::string("<< /FT /Tx ") + c.entries + " >>");
        FormReading reading(builder);
        EXPECT_EQ(reading.form.FieldList()->Fields()[0]->border, c.border);
    }
}

TEST(CPDFAcroFormTest, RadioKidsShareTheirGroupAndInheritNameValueAndType) {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /AcroForm << /Fields [2 0 R 6 0 R] >> >>");
    // The field's Ff 49152 is 32768 + 16384. The kids carry no FT, Ff, T or V, so their type, name
    // and value must come from here.
    builder.AddObject("<< /T (choice) /FT /Btn /Ff 49152 /V /b /Kids [3 0 R 4 0 R 5 0 R] >>");
    builder.AddObject("<< /Subtype /Widget /Parent 2 0 R /MK << /CA (A) >> >>"); // 3
    // This widget's MK sits under AP and N instead of in the widget itself, and its caption B must
    // still be found.
    builder.AddObject("<< /Subtype /Widget /Parent 2 0 R /AP << /N << /MK << /CA (B) >> >> >> >>");
    builder.AddObject("<< /Subtype /Widget /Parent 2 0 R >>");                 // 5
    builder.AddObject("<< /T (agree) /FT /Btn /Kids [7 0 R] >>");              // 6
    builder.AddObject("<< /T (yes) /Subtype /Widget /Parent 6 0 R /V (x) >>"); // 7
    FormReading reading(builder);

    const auto& fields = reading.form.FieldList()->Fields();
    ASSERT_EQ(fields.size(), 2U);
    const S_PDF_FormField& radio = *fields[0];
    EXPECT_EQ(radio.fieldType, FormFieldType::RadioButton);
    // A field that has kids takes no group index itself; the index goes to the kids, which share
    // one per parent.
    EXPECT_EQ(radio.groupIndex, -1);
    ASSERT_EQ(radio.kidFields.size(), 3U);
    for (const auto& kid : radio.kidFields) {
        EXPECT_EQ(kid->fieldType, FormFieldType::RadioButton);
        EXPECT_EQ(kid->groupIndex, radio.kidFields[0]->groupIndex);
        // A kid without its own T adds no part to the full name, so it stays "choice" without a
        // trailing dot. The kid with T (yes) below gives "agree.yes".
        EXPECT_EQ(Platform::Utf16ToUtf8(kid->fullName), "choice");
        EXPECT_EQ(kid->value->Text(), "b");
    }
    EXPECT_EQ(radio.kidFields[0]->caption->Text(), "A");
    EXPECT_EQ(radio.kidFields[1]->caption->Text(), "B");
    EXPECT_EQ(radio.kidFields[2]->caption, nullptr);
    const S_PDF_FormField& box = *fields[1]->kidFields.at(0);
    EXPECT_EQ(Platform::Utf16ToUtf8(box.fullName), "agree.yes");
    EXPECT_NE(box.groupIndex, radio.kidFields[0]->groupIndex);
    // The kid's own V is used when it has one.
    EXPECT_EQ(box.value->Text(), "x");
}

TEST(CPDFAcroFormTest, FindFieldSearchesDepthFirstByObject) {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /AcroForm << /Fields [2 0 R 4 0 R] >> >>");
    builder.AddObject("<< /T (a) /Kids [3 0 R] >>");
    builder.AddObject("<< /T (b) /FT /Tx >>");
    builder.AddObject("<< /T (c) /FT /Tx >>");
    FormReading reading(builder);
    const S_PDF_FormField* inner = reading.form.FindField(3, 0, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(Platform::Utf16ToUtf8(inner->fullName), "a.b");
    // Object 3 exists but hangs below the first top-level field, so a search that starts at the
    // second one must miss it.
    EXPECT_EQ(reading.form.FindField(3, 0, reading.form.FieldList()->Fields()[1].get()), nullptr);
    // The object number matches but the generation does not.
    EXPECT_EQ(reading.form.FindField(3, 1, nullptr), nullptr);
    EXPECT_EQ(reading.form.FindField(42, 0, nullptr), nullptr);
}

TEST(CPDFAcroFormTest, FieldTreesStopAtCyclesAndDepthLimit) {
    PdfBuilder cyclic;
    cyclic.AddObject("<< /Type /Catalog /AcroForm << /Fields [2 0 R] >> >>");
    cyclic.AddObject("<< /T (a) /Kids [3 0 R] >>");
    // Object 3 lists its parent and itself as kids. Both were already entered on the way down, so
    // it ends up with no kids and the document gets a warning.
    cyclic.AddObject("<< /T (b) /Kids [2 0 R 3 0 R] >>");
    FormReading cycle(cyclic);
    ASSERT_EQ(cycle.form.FieldList()->Fields().size(), 1U);
    EXPECT_TRUE(cycle.form.FieldList()->Fields()[0]->kidFields.at(0)->kidFields.empty());
    EXPECT_FALSE(cycle.document.Warnings().empty());

    // Fields 2 to 6 at depths 0 to 4. The limit also bounds the nesting inside each object,
    // so it stays at 3 or more for the catalog to parse.
    for (const int maxNesting : {4, 3}) {
        SCOPED_TRACE(maxNesting);
        PdfBuilder deep;
        deep.AddObject("<< /Type /Catalog /AcroForm << /Fields [2 0 R] >> >>");
        deep.AddObject("<< /T (a) /Kids [3 0 R] >>");
        deep.AddObject("<< /T (b) /Kids [4 0 R] >>");
        deep.AddObject("<< /T (c) /Kids [5 0 R] >>");
        deep.AddObject("<< /T (d) /Kids [6 0 R] >>");
        deep.AddObject("<< /T (e) /FT /Tx >>");
        S_PDF_Limits limits;
        limits.maxNesting = maxNesting;
        FormReading reading(deep, limits);
        // Object 5 is at depth 3 and is found under both limits. Object 6 is at depth 4, so it is
        // kept with a limit of 4 and dropped with 3: a field whose depth equals the limit still
        // belongs to the tree.
        ASSERT_NE(reading.form.FindField(5, 0, nullptr), nullptr);
        EXPECT_EQ(reading.form.FindField(6, 0, nullptr) != nullptr, maxNesting == 4);
    }
}

} // namespace
} // namespace Vantrel::QST
