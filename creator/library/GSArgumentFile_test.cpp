/*
 * Compares the text of whole argument files, character by character, with expected copies written
 * out in full, then tries the small helpers on input that the full files do not reach. Each option
 * object is filled through its setters before the builder reads it. The setters are asserted to
 * return code 0, so a refused value stops the test instead of showing up as a puzzling text
 * difference. The paths are only text here and need not exist.
 */
#include "creator/library/GSArgumentFile.h"

#include "frontend/options/CCreationOptions.h"

#include <gtest/gtest.h>

namespace Vantrel::KRD {
namespace {

// The whole file for three option sets: the defaults; JPEG pictures, downsampling and a
// turned page; and font lists with no embedding, grey output and merge files.
TEST(GSArgumentFileTest, GoldenFiles) {
    CCreationOptions defaults;
    CCreationOptions pictures;
    ASSERT_EQ(pictures.SetCompatibilityLevel(0).code, 0);
    ASSERT_EQ(pictures.SetColorCompression(2).code, 0);
    // Quality 3 gives QFactor 0.25 with samples 1 1 1 1, while the grey quality 0 below gives 1.3
    // with samples 2 1 1 2. These values go into fragments after -c, not into switches.
    ASSERT_EQ(pictures.SetColorQuality(3).code, 0);
    // Value 3 selects /Bicubic and brings the type and resolution lines with it. With downsampling
    // off, as in the defaults, neither line is written.
    ASSERT_EQ(pictures.SetColorDownsample(3).code, 0);
    ASSERT_EQ(pictures.SetColorResolution(150).code, 0);
    ASSERT_EQ(pictures.SetGrayCompression(2).code, 0);
    ASSERT_EQ(pictures.SetGrayQuality(0).code, 0);
    ASSERT_EQ(pictures.SetMonoCompression(3).code, 0);
    ASSERT_EQ(pictures.SetAutoRotate(1).code, 0);
    // Resolution 0 comes out as -r72, while the defaults give -r600.
    ASSERT_EQ(pictures.SetResolution(0).code, 0);
    ASSERT_EQ(pictures.SetAscii85(1).code, 0);
    ASSERT_EQ(pictures.SetCompressText(0).code, 0);
    CCreationOptions fonts;
    ASSERT_EQ(fonts.SetEmbedAllFonts(0).code, 0);
    // The empty name between the two semicolons and the one after the last are dropped, which
    // leaves /Arial and /Times#20New#20Roman.
    ASSERT_EQ(fonts.SetAlwaysEmbedFonts(u"Arial;;Times New Roman;").code, 0);
    ASSERT_EQ(fonts.SetNeverEmbedFonts(u"Sym(bol)").code, 0);
    // Without subsetting the -dMaxSubsetPct line disappears too, not only the true that becomes
    // false.
    ASSERT_EQ(fonts.SetSubsetFonts(0).code, 0);
    ASSERT_EQ(fonts.SetColorModel(2).code, 0);
    ASSERT_EQ(fonts.SetConvertCmykToRgb(1).code, 0);
    ASSERT_EQ(fonts.SetCompatibilityLevel(4).code, 0);
    // These lines are the same for the first and third case. The second spells out its own,
    // because its mono filter is /FlateEncode.
    const std::string kCommonImages = "-dDownsampleGrayImages=false\n"
                                      "-dEncodeMonoImages=true\n"
                                      "-dAutoFilterMonoImages=false\n"
                                      "-dMonoImageFilter=/CCITTFaxEncode\n"
                                      "-dDownsampleMonoImages=false\n";
    struct Case {
        const char* name;
        // A reference, so the option objects must outlive the table; they are locals declared
        // before it.
        const CCreationOptions& options;
        std::vector<std::filesystem::path> before, after;
        std::string expected;
    };
    // The output path passed in holds a single percent sign, and every case expects it doubled. In
    // the third case the input stands between the merge files: a.pdf, in.ps, b c.pdf, d.pdf.
    const Case cases[] = {
        {"Defaults",
         defaults,
         {},
         {},
         "-sDEVICE=pdfwrite\n-q\n-sOutputFile=\"/t/out 50%%.pdf\"\n-dCompatibilityLevel=1.5\n"
         "-dNOPAUSE\n-dBATCH\n-dSAFER\n-dAutoRotatePages=/None\n-r600\n-dCompressPages=true\n"
         "-dEncodeColorImages=true\n-dAutoFilterColorImages=true\n-dDownsampleColorImages=false\n"
         "-dEncodeGrayImages=true\n-dAutoFilterGrayImages=true\n" +
             kCommonImages +
             "-dEmbedAllFonts=true\n-dSubsetFonts=true\n-dMaxSubsetPct=100\n"
             "-dProcessColorModel=/DeviceRGB\n-sColorConversionStrategy=RGB\n-c\n"
             "<< /NeverEmbed [ ] >> setdistillerparams\n-f\n\"/t/in.ps\"\n"},
        {"Pictures",
         pictures,
         {},
         {},
         "-sDEVICE=pdfwrite\n-q\n-sOutputFile=\"/t/out 50%%.pdf\"\n-dCompatibilityLevel=1.2\n"
         "-dNOPAUSE\n-dBATCH\n-dSAFER\n-dASCII85EncodePages=true\n-dAutoRotatePages=/PageByPage\n"
         "-r72\n-dCompressPages=false\n-dEncodeColorImages=true\n-dAutoFilterColorImages=false\n"
         "-dColorImageFilter=/DCTEncode\n-dDownsampleColorImages=true\n"
         "-dColorImageDownsampleType=/Bicubic\n-dColorImageResolution=150\n"
         "-dEncodeGrayImages=true\n-dAutoFilterGrayImages=false\n-dGrayImageFilter=/DCTEncode\n"
         "-dDownsampleGrayImages=false\n-dEncodeMonoImages=true\n-dAutoFilterMonoImages=false\n"
         "-dMonoImageFilter=/FlateEncode\n-dDownsampleMonoImages=false\n-dEmbedAllFonts=true\n"
         "-dSubsetFonts=true\n-dMaxSubsetPct=100\n-dProcessColorModel=/DeviceRGB\n"
         "-sColorConversionStrategy=RGB\n-c\n"
         "<< /ColorImageDict << /QFactor 0.25 /Blend 0 /HSample [1 1 1 1] /VSample [1 1 1 1] >> "
         ">> setdistillerparams\n"
         "<< /GrayImageDict << /QFactor 1.3 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2] >> >> "
         "setdistillerparams\n"
         "<< /NeverEmbed [ ] >> setdistillerparams\n-f\n\"/t/in.ps\"\n"},
        {"FontsAndMerge",
         fonts,
         {"/t/a.pdf"},
         {"/t/b c.pdf", "/t/d.pdf"},
         "-sDEVICE=pdfwrite\n-q\n-sOutputFile=\"/t/out 50%%.pdf\"\n-dCompatibilityLevel=1.6\n"
         "-dNOPAUSE\n-dBATCH\n-dSAFER\n-dAutoRotatePages=/None\n-r600\n-dCompressPages=true\n"
         "-dEncodeColorImages=true\n-dAutoFilterColorImages=true\n-dDownsampleColorImages=false\n"
         "-dEncodeGrayImages=true\n-dAutoFilterGrayImages=true\n" +
             kCommonImages +
             "-dEmbedAllFonts=false\n-dSubsetFonts=false\n-dProcessColorModel=/DeviceGray\n"
             "-sColorConversionStrategy=Gray\n-dConvertCMYKImagesToRGB=true\n-c\n"
             "<< /AlwaysEmbed [ /Arial /Times#20New#20Roman ] /NeverEmbed [ /Sym#28bol#29 ] >> "
             "setdistillerparams\n-f\n\"/t/a.pdf\"\n\"/t/in.ps\"\n\"/t/b c.pdf\"\n\"/t/d.pdf\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildGSArgumentText(c.options, "/t/in.ps", "/t/out 50%.pdf", c.before, c.after),
                  c.expected);
    }
}

// Covers out-of-range levels, stray separators, unpaired quotes and characters that need escaping.
TEST(GSArgumentFileTest, EdgeValues) {
    EXPECT_EQ(CompatibilityLine(7), "-dCompatibilityLevel=1.6");
    EXPECT_EQ(CompatibilityLine(-1), "-dCompatibilityLevel=1.6");
    EXPECT_EQ(SplitFontList(u";A;;B;"), (std::vector<std::u16string>{u"A", u"B"}));
    // Read in pairs, the quotes enclose "/a b", then nothing, then "/c". The y and the space lie
    // outside the pairs, the empty pair is skipped, and "/open" is dropped because its quote is
    // not closed.
    EXPECT_EQ(QuotedPaths(u"x\"/a b\"y\"\"\"/c\" \"/open"),
              (std::vector<std::u16string>{u"/a b", u"/c"}));
    EXPECT_TRUE(QuotedPaths(u"no quotes").empty());
    // The accented letter is two bytes in UTF-8, C3 and A9, and each is escaped on its own. The
    // "#" becomes "#23", so the "1" after it makes the end read "#231".
    EXPECT_EQ(PostScriptFontName(u"Caf\u00e9#1"), "Caf#C3#A9#231");
    EXPECT_FALSE(PathIsWritable("/t/a\"b.ps"));
    EXPECT_FALSE(PathIsWritable("/t/a\nb.ps"));
    // A percent sign is no reason to refuse a path, since QuotedPath can double it.
    EXPECT_TRUE(PathIsWritable("/t/a %d b.ps"));
    // Three percent signs become six for an output file; the next line shows an input path left as
    // it is.
    EXPECT_EQ(QuotedPath("/t/%d%%", true), "\"/t/%%d%%%%\"");
    EXPECT_EQ(QuotedPath("/t/%d", false), "\"/t/%d\"");
}

} // namespace
} // namespace Vantrel::KRD
