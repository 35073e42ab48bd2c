/*
 * Checks the name mapping and the flag fallback against small injected font sets, and the mapping
 * once more against a fontconfig catalog. Table rows each cover a rule or an exception, and the
 * loops make new output strings per row so that one row cannot affect the next. The injected set
 * has no Arial, Times New Roman or Courier New face, so those names in a result can only come from
 * a rule.
 */
#include "pdf/render/fonts/MapBaseFontName.h"

#include "platform/fonts/FontconfigCatalog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Platform::Fonts::FaceFormat;
using Platform::Fonts::InstalledFace;

// Sets only the names and the format. TrueType is the default because a face marked Other is not
// expected to match by words, as the Nimbus Roman row shows.
InstalledFace
Face(std::u16string fullName, std::u16string family, FaceFormat format = FaceFormat::TrueType) {
    InstalledFace face;
    face.fullName = std::move(fullName);
    face.familyName = std::move(family);
    face.format = format;
    return face;
}

// A small installed set with the faces the rules single out.
std::vector<InstalledFace> InjectedFaces() {
    // Order counts: Goudy Heavyface X stands before Goudy Stout so that the tie rule for
    // Goudy-Bold has an earlier face to keep. Wingdings is installed, yet its rows expect an
    // untouched second name, because the fixed rule answers before faces are scored.
    return {
        Face(u"Liberation Serif", u"Liberation Serif"),
        Face(u"Liberation Serif Bold", u"Liberation Serif"),
        Face(u"Book Antiqua", u"Book Antiqua"),
        Face(u"Old English Text MT", u"Old English Text MT"),
        Face(u"MS Reference Sans Serif", u"MS Reference Sans Serif"),
        Face(u"MS Gothic", u"MS Gothic"),
        Face(u"Berlin Sans FB", u"Berlin Sans FB"),
        Face(u"Goudy Heavyface X", u"Goudy Heavyface X"),
        Face(u"Goudy Stout", u"Goudy Stout"),
        Face(u"Symbol", u"Symbol", FaceFormat::Other),
        Face(u"Wingdings", u"Wingdings"),
        Face(u"Nimbus Roman Regular", u"Nimbus Roman", FaceFormat::Other),
    };
}

// One call of the mapping. When the result is false the face is not compared, but the second name
// still is.
struct MapCase {
    const char* name;
    std::u16string_view base;
    bool keep;
    bool result;
    std::u16string_view face;   // expected when result is true
    std::u16string_view second; // expected second face name ("-" untouched)
};

// For LiberationSerif-Bold the Bold face scores 3 and the plain one 2; ReferenceSansSerif scores 3
// because the leading MS is skipped. The two OldStyle-Regular rows differ only in keep: the same
// weak match gives false or the base name.
constexpr MapCase kMapCases[] = {
    {"HelveticaBoldOblique", u"Helvetica-BoldOblique", false, true, u"Arial Bold Italic", u"-"},
    {"HelveticaCondensed", u"Helvetica-Condensed-Bold", false, true, u"Arial Narrow Bold", u"-"},
    {"SubsetHelvetica", u"ABCDEF+Helvetica", false, true, u"Arial", u"-"},
    {"TimesRoman", u"Times-Roman", false, true, u"Times New Roman", u"-"},
    {"TimesBoldItalic", u"Times-BoldItalic", false, true, u"Times New Roman Bold Italic", u"-"},
    {"TimesSmallCapsNotExact", u"Times-RomanSC", false, false, u"", u"-"},
    {"CourierBoldOblique", u"Courier-BoldOblique", false, true, u"Courier New Bold Italic", u"-"},
    {"Dingbats", u"ABCDEF+ZapfDingbats", false, true, u"QST/ZapfDingbats", u"-"},
    {"SubsetSymbol", u"ABCDEF+Symbol", false, true, u"Symbol", u"-"},
    {"SubsetStandardItalic", u"OANZJJ+Times-Italic", false, true, u"Times New Roman Italic", u"-"},
    {"SubsetStandardBold", u"ZUQXRQ+Times-Bold", false, true, u"Times New Roman Bold", u"-"},
    {"LowerTagIsNoSubset", u"abcdef+Times-Bold", false, false, u"", u"-"},
    {"SymbolMT", u"SymbolMT", false, true, u"Symbol", u"-"},
    {"MTSymbolIsNotSymbol", u"MTSymbol", false, false, u"", u"-"},
    {"Wingdings3", u"Wingdings3", false, true, u"Wingdings 3", u"-"},
    {"Wingdings2Dotted", u"Wingdings.2", false, true, u"Wingdings 2", u"-"},
    {"WingdingsRegular", u"Wingdings-Regular", false, true, u"Wingdings", u"-"},
    {"WordMatch", u"BookAntiqua-Bold", false, true, u"Book Antiqua", u"Book Antiqua"},
    {"MoreWordsWin", u"LiberationSerif-Bold", false, true, u"Liberation Serif Bold",
     u"Liberation Serif"},
    {"LeadingMsSkipped", u"ReferenceSansSerif", false, true, u"MS Reference Sans Serif",
     u"MS Reference Sans Serif"},
    {"GothicNeverMatched", u"Gothic-Bold", false, false, u"", u"-"},
    {"OldOnlyOff", u"OldStyle-Regular", false, false, u"", u"-"},
    {"OldOnlyKept", u"OldStyle-Regular", true, true, u"OldStyle-Regular", u"-"},
    {"BerlingIsNotBerlin", u"Berling-Roman", false, false, u"", u"-"},
    {"GoudyStoutDoesNotReplace", u"Goudy-Bold", false, true, u"Goudy Heavyface X",
     u"Goudy Heavyface X"},
    {"GoudyStoutWhenAsked", u"GoudyStout", false, true, u"Goudy Stout", u"Goudy Stout"},
    {"DisabledWordsNeverMatch", u"xxxDoNOTmatcHxxx", false, false, u"", u"-"},
    {"Type1FacesAreNotListed", u"NimbusRoman-Regular", false, false, u"", u"-"},
    {"Frutiger", u"Frutiger-BoldItalic", false, true, u"Arial Bold Italic", u"-"},
    {"Myriad", u"EGEGBF+MyriadMM_700_600_", false, true, u"Arial Bold", u"-"},
    {"Sabon", u"Sabon-BoldItalic", false, true, u"Times New Roman Bold Italic", u"-"},
    {"NothingOff", u"ABCDEF+GaramondPro-Semibold", false, false, u"", u"-"},
    {"NothingKept", u"ABCDEF+GaramondPro-Semibold", true, true, u"ABCDEF+GaramondPro-Semibold",
     u"-"},
};

TEST(MapBaseFontNameTest, RulesAndWordMatch) {
    const auto faces = InjectedFaces();
    const C_PDF_FontEnum installed(faces);
    for (const auto& c : kMapCases) {
        SCOPED_TRACE(c.name);
        // A copy, since the mapping may change the name in place.
        std::u16string base(c.base);
        std::u16string face;
        std::u16string second = u"-";
        EXPECT_EQ(MapBaseFontName(base, face, &second, installed, c.keep), c.result);
        if (c.result) {
            EXPECT_EQ(face, c.face);
        }
        EXPECT_EQ(second, c.second);
    }
}

TEST(MapBaseFontNameTest, ExtraIsBlankedUnlessMT) {
    // With no installed faces and no rule for MyFont, the name itself comes back, so the blanked
    // text shows in face as well as in base.
    const C_PDF_FontEnum installed(std::vector<InstalledFace>{});
    std::u16string face;
    std::u16string base = u"MyFont-Extra";
    (void)MapBaseFontName(base, face, nullptr, installed, true);
    EXPECT_EQ(base, u"MyFont-     ");
    EXPECT_EQ(face, u"MyFont-     ");
    base = u"MyFontMT-Extra";
    (void)MapBaseFontName(base, face, nullptr, installed, true);
    EXPECT_EQ(base, u"MyFontMT-Extra");
}

TEST(MapBaseFontNameTest, OverlongNamesAreBounded) {
    const auto faces = InjectedFaces();
    const C_PDF_FontEnum installed(faces);
    // Helvetica would start at unit 5000, past the cut at 127. If the rules ran before the cut,
    // the result would be Arial and not a row of Q.
    std::u16string base(5000, u'Q');
    base += u"Helvetica"; // beyond the bound: no longer seen
    std::u16string face;
    EXPECT_TRUE(MapBaseFontName(base, face, nullptr, installed, true));
    EXPECT_EQ(base.size(), kMaxBaseFontNameUnits);
    // Two bounds meet here: the base name keeps 127 units, and the face made from it keeps 63.
    EXPECT_EQ(face, std::u16string(63, u'Q'));
}

// The vector member rules out a constexpr table like the one above, so the rows are built inside
// the test.
struct FlagsCase {
    const char* name;
    S_FontFlags flags;
    std::u16string_view base;
    std::vector<std::u16string> installed;
    std::u16string_view face;
};

TEST(MapBaseFontNameTest, FallbackFaceByFlags) {
    // A base of X gives no weight or slant, so those rows take their style from the flags or from
    // the script default. Flags that are named must follow their order in S_FontFlags; the rest
    // are false. The MediItal row has Arial Unicode MS installed but expects Arial Bold Italic,
    // since a styled name rules that face out.
    const FlagsCase cases[] = {
        {"Symbolic", {.symbolic = true}, u"X", {}, u"Arial"},
        {"SymbolicWide", {.symbolic = true}, u"X", {u"Arial Unicode MS"}, u"Arial Unicode MS"},
        {"Fixed", {.fixedPitch = true, .italic = true}, u"X-Bold", {}, u"Courier New Bold Italic"},
        {"Serif", {.serif = true, .italic = true}, u"X", {}, u"Times New Roman Italic"},
        {"Sans", {}, u"X-Bold", {}, u"Arial Bold"},
        {"ForceBold", {.forceBold = true}, u"X", {}, u"Arial Bold"},
        {"SymbolicShortBold", {.symbolic = true}, u"TACTGM+NimbusRomNo9L-Medi", {}, u"Arial Bold"},
        {"SymbolicBoldKeepsStyle",
         {.symbolic = true},
         u"NWBJZL+NimbusRomNo9L-MediItal",
         {u"Arial Unicode MS"},
         u"Arial Bold Italic"},
        {"MediumIsNotBold", {}, u"Roboto-Medium", {}, u"Arial"},
        {"TeXBoldAndSlanted", {.symbolic = true}, u"PHGXPC+CMBX12", {}, u"Arial Bold"},
        {"TeXItalic", {.serif = true}, u"CMTI10", {}, u"Times New Roman Italic"},
        {"ScriptNoFaces", {.script = true}, u"X", {}, u"Times New Roman Italic"},
        {"ScriptNoScriptFace",
         {.script = true},
         u"X-Bold",
         {u"Liberation Serif"},
         u"Times New Roman Bold Italic"},
        {"ScriptFirst", {.script = true}, u"X", {u"Alpha Script", u"Beta Script"}, u"Alpha Script"},
        {"ScriptFreestyle",
         {.script = true},
         u"X",
         {u"Alpha Script", u"Freestyle Script"},
         u"Freestyle Script"},
        {"ScriptBrushEndsScan",
         {.script = true},
         u"X",
         {u"Brush Script MT", u"Freestyle Script"},
         u"Brush Script MT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<InstalledFace> faces;
        for (const auto& name : c.installed) {
            // The name also serves as the family, since the script choice compares full names
            // only.
            faces.push_back(Face(name, name));
        }
        const C_PDF_FontEnum installed(faces);
        std::u16string face;
        EXPECT_TRUE(FallbackFaceByFlags(c.flags, c.base, installed, face));
        EXPECT_EQ(face, c.face);
    }
}

// The same mapping over the pinned fontconfig set: packaged faces are found by their words.
TEST(MapBaseFontNameTest, MatchesFacesOfThePinnedFontSet) {
    const Platform::Fonts::FontconfigCatalog catalog(QST_PINNED_FONTS_CONF);
    const C_PDF_FontEnum installed(catalog.Faces());
    // The tag stays on while words are matched. Liberation, Sans, Bold and Italic are all found
    // after it, a score of 4 with no misses, which beats faces of the family with fewer of these
    // words.
    std::u16string base = u"ABCDEF+LiberationSans-BoldItalic";
    std::u16string face;
    std::u16string second;
    // A failure has to stop the test here, as the checks below need the names this call sets.
    ASSERT_TRUE(MapBaseFontName(base, face, &second, installed, false));
    EXPECT_EQ(face, u"Liberation Sans Bold Italic");
    EXPECT_EQ(second, u"Liberation Sans");
    // Handing the mapped name back to the catalog shows that it leads to the file of the right
    // style.
    const auto data = catalog.ReadFaceData(face);
    EXPECT_EQ(data.face.file.filename(), "LiberationSans-BoldItalic.ttf");
}

} // namespace
} // namespace Vantrel::QST
