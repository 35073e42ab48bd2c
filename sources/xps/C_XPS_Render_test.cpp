/*
 * Draws small one-page packages made from literal markup and checks the pixels against the same
 * page drawn by an external program. For each case the test writes the parts to a folder, zips
 * them into a package, and has both renderers draw it at the same resolution. The two images are
 * then compared within the difference the case allows. The external programs must be installed;
 * without them the test is skipped.
 */
#include "convert/model/DeviceContext.h"
#include "platform/gfx/testing/DeviceImage.h"
#include "sources/xps/C_XPS_ConversionSource.h"
#include "sources/xps/S_XPS_Font.h"
#include "sources/xps/testing/XpsFixture.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontGuid = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";

// Reads the file as binary, so that font bytes arrive unchanged. A file that cannot be opened
// gives an empty string rather than an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The font parts of the glyph fixtures: the plain face, and the same face obfuscated under a
// GUID name as printers embed it.
std::vector<XpsPart> FontParts() {
    std::string plain = ReadAll(kFontFile);
    std::string obfuscated = plain;
    const std::string name = std::string("Resources/") + kFontGuid + ".odttf";
    EXPECT_TRUE(QST::DeobfuscateXpsFont(
        name, std::span(reinterpret_cast<std::uint8_t*>(obfuscated.data()), obfuscated.size())));
    return {{"Resources/Plain.ttf", plain}, {name, obfuscated}};
}

// The name also becomes the file name of the package and of the kept pictures, so it must be valid
// in a path and differ between cases. The body is a std::string because one case joins the font
// GUID into its markup.
struct RenderCase {
    const char* name;
    std::string body; // FixedPage content, page 400 x 300 units
    // Only "mutool" is tested for by name; another value runs xpstopng.
    const char* peer; // "xpstopng" or "mutool"
    double budget;    // differing share the comparison forgives
};

// Each case gathers related markup on one page, placed so that its shapes can be told apart in a
// kept picture. A new case needs a peer that supports all the markup it uses, since a feature the
// peer leaves out counts as a difference.
std::vector<RenderCase> Cases() {
    // Some numbers matter. In the first case the 20-unit square inside the 40-unit one turns the
    // same way, so only the default even-odd rule leaves a hole. The arc with radii 30,15 turned
    // by 45 degrees is too small for its 60-unit chord and has to be scaled up. In the glyph case,
    // Indices "(2:1)73" draws the first two letters of "office" as one glyph, and ",,20,10" shifts
    // the "i" by hundredths of the em: 6 and 3 units at size 30.
    return {
        {"AbbreviatedCommands",
         "<Path Fill=\"#FF2060C0\" Data=\"F1 M 10,10 L 90,10 90,60 H 60 V 90 L 10,90 Z\"/>"
         "<Path Fill=\"#C0E03020\" Data=\"M 110,10 l 80,0 0,40 h -30 v 40 l -50,0 z\"/>"
         "<Path Fill=\"#FF20A040\" Data=\"M 210,90 C 210,10 290,10 290,90 S 370,170 370,90 Z\"/>"
         "<Path Fill=\"#FFC08000\" Data=\"M 10,190 Q 60,110 110,190 q 50,80 100,0 Z\"/>"
         "<Path Fill=\"#FF8040C0\" Data=\"M 230,150 c 20,-40 60,-40 80,0 s 60,40 80,0 z\"/>"
         "<Path Stroke=\"#FF000000\" StrokeThickness=\"3\" Data=\"M 10,280 L 390,220\"/>"
         "<Path Fill=\"#FF000000\" Data=\"M 150,210 h 40 v 40 h -40 z M 160,220 h 20 v 20 h -20 "
         "z\"/>",
         "xpstopng", 0.01},
        // xpstopng draws no arcs and leaves out a PathGeometry's Transform and an ellipse's
        // second radius: these pages are compared with mutool's drawing.
        {"ArcsEllipsesAndGeometryTransforms",
         "<Path Fill=\"#FF00A0A0\" Data=\"M 20,60 A 40,30 0 1 1 100,60 Z\"/>"
         "<Path Fill=\"#FFA00040\" Stroke=\"#FF000000\" StrokeThickness=\"1.5\" "
         "Data=\"M 140,60 a 30,30 0 0 0 60,0 a 30,15 45 1 1 -60,0 z\"/>"
         "<Path Stroke=\"#FF0000FF\" StrokeThickness=\"2\" "
         "Data=\"M 230,40 A 50,20 -30 0 1 330,80 A 20,20 0 1 0 370,40\"/>"
         "<Path Fill=\"#FF3070B0\"><Path.Data><PathGeometry>"
         "<PathFigure StartPoint=\"20,120\" IsClosed=\"true\">"
         "<PolyLineSegment Points=\"120,120 120,180\"/>"
         "<ArcSegment Point=\"20,180\" Size=\"50,30\" RotationAngle=\"0\" IsLargeArc=\"false\" "
         "SweepDirection=\"Clockwise\"/></PathFigure>"
         "<PathFigure StartPoint=\"160,160\" IsClosed=\"true\">"
         "<ArcSegment Point=\"260,160\" Size=\"60,40\" RotationAngle=\"30\" IsLargeArc=\"true\" "
         "SweepDirection=\"Counterclockwise\"/></PathFigure>"
         "</PathGeometry></Path.Data></Path>"
         "<Path Fill=\"#FFE0A000\"><Path.Data><PathGeometry Figures=\"M 250,180 L 380,180 "
         "380,280 250,280 Z\"><PathGeometry.Transform><MatrixTransform Matrix=\"0.8,0.2,-0.2,0.8,"
         "60,-30\"/></PathGeometry.Transform></PathGeometry></Path.Data></Path>"
         "<Path Data=\"M 10,210 H 190 V 290 H 10 Z\"><Path.Fill><RadialGradientBrush "
         "MappingMode=\"Absolute\" Center=\"100,250\" GradientOrigin=\"80,240\" RadiusX=\"90\" "
         "RadiusY=\"40\"><RadialGradientBrush.GradientStops><GradientStop Color=\"#FFFFFF00\" "
         "Offset=\"0\"/><GradientStop Color=\"#FF800080\" Offset=\"1\"/>"
         "</RadialGradientBrush.GradientStops></RadialGradientBrush></Path.Fill></Path>",
         "mutool", 0.01},
        {"MarkupGeometry",
         "<Path Fill=\"#FF3070B0\" Stroke=\"#FF000000\" StrokeThickness=\"2\"><Path.Data>"
         "<PathGeometry FillRule=\"NonZero\">"
         "<PathFigure StartPoint=\"20,20\" IsClosed=\"true\">"
         "<PolyLineSegment Points=\"120,20 120,80 20,80\"/></PathFigure>"
         "<PathFigure StartPoint=\"160,20\" IsClosed=\"true\">"
         "<PolyBezierSegment Points=\"200,0 240,60 280,20 300,60 300,100 260,120\"/>"
         "<PolyQuadraticBezierSegment Points=\"200,140 160,100\"/></PathFigure>"
         "</PathGeometry></Path.Data></Path>"
         "<Path Fill=\"#FFE0A000\" RenderTransform=\"0.8,0.2,-0.2,0.8,60,-30\"><Path.Data>"
         "<PathGeometry Figures=\"M 250,180 L 380,180 380,280 250,280 Z\"/></Path.Data></Path>",
         "xpstopng", 0.01},
        {"GradientsTransformsClipsOpacity",
         "<Path Data=\"M 10,10 H 190 V 140 H 10 Z\"><Path.Fill><LinearGradientBrush "
         "MappingMode=\"Absolute\" StartPoint=\"10,10\" EndPoint=\"190,140\">"
         "<LinearGradientBrush.GradientStops><GradientStop Color=\"#FFFF0000\" Offset=\"0\"/>"
         "<GradientStop Color=\"#FF00FF00\" Offset=\"0.5\"/><GradientStop Color=\"#FF0000FF\" "
         "Offset=\"1\"/></LinearGradientBrush.GradientStops></LinearGradientBrush></Path.Fill>"
         "</Path>"
         "<Path Data=\"M 210,10 H 390 V 140 H 210 Z\"><Path.Fill><RadialGradientBrush "
         "MappingMode=\"Absolute\" Center=\"300,75\" GradientOrigin=\"280,60\" RadiusX=\"60\" "
         "RadiusY=\"60\"><RadialGradientBrush.GradientStops><GradientStop Color=\"#FFFFFF00\" "
         "Offset=\"0\"/><GradientStop Color=\"#FF800080\" Offset=\"1\"/>"
         "</RadialGradientBrush.GradientStops></RadialGradientBrush></Path.Fill></Path>"
         "<Canvas RenderTransform=\"1.5,0,0,1.5,10,150\" Clip=\"M 0,0 L 80,0 80,60 0,60 Z\">"
         "<Path Fill=\"#FF008000\" Data=\"M -10,-10 H 120 V 120 H -10 Z\"/>"
         "<Canvas Opacity=\"0.5\" RenderTransform=\"0.7071,0.7071,-0.7071,0.7071,60,0\">"
         "<Path Fill=\"#FFFF0000\" Data=\"M 0,0 H 40 V 40 H 0 Z\"/></Canvas></Canvas>"
         "<Canvas><Canvas.Resources><ResourceDictionary>"
         "<SolidColorBrush x:Key=\"blue\" Color=\"#FF0000C0\"/>"
         "<PathGeometry x:Key=\"tri\" Figures=\"M 250,160 L 390,290 250,290 Z\"/>"
         "</ResourceDictionary></Canvas.Resources>"
         "<Path Fill=\"{StaticResource blue}\" Data=\"{StaticResource tri}\"/></Canvas>",
         "xpstopng", 0.015},
        {"GlyphRunsWithIndicesAndClusters",
         "<Glyphs Fill=\"#FF000000\" FontUri=\"/Resources/Plain.ttf\" FontRenderingEmSize=\"24\" "
         "OriginX=\"20\" OriginY=\"50\" UnicodeString=\"Hello world\"/>"
         "<Glyphs Fill=\"#FF0000A0\" FontUri=\"../../../Resources/Plain.ttf\" "
         "FontRenderingEmSize=\"20\" OriginX=\"20\" OriginY=\"100\" "
         "Indices=\";,80;,90;;,120\" UnicodeString=\"Space\"/>"
         "<Glyphs Fill=\"#FF006000\" FontUri=\"/Resources/" +
             std::string(kFontGuid) +
             ".odttf\" FontRenderingEmSize=\"30\" OriginX=\"20\" OriginY=\"160\" "
             "Indices=\"(2:1)73;;,,20,10\" UnicodeString=\"office\"/>"
             "<Glyphs Fill=\"#FF800000\" FontUri=\"/Resources/Plain.ttf\" "
             "FontRenderingEmSize=\"18\" OriginX=\"20\" OriginY=\"220\" "
             "RenderTransform=\"0.9659,-0.2588,0.2588,0.9659,0,0\" UnicodeString=\"Turned run\"/>",
         "xpstopng", 0.01},
    };
}

// Page 1 of a package drawn at 96 dpi by the peer.
std::optional<RgbaImage>
PeerPage(const std::string& peer, const fs::path& package, const fs::path& png) {
    // xpstopng takes a base name and adds the page number itself: for peer.png the base is "peer"
    // and the file it writes is peer-1.png. mutool takes the full output name.
    const fs::path base = png.parent_path() / png.stem();
    const ProgramRun run = peer == "mutool" ? RunProgram({"mutool", "draw", "-q", "-r", "96", "-o",
                                                          png.string(), package.string(), "1"})
                                            : RunProgram({"xpstopng", "-r", "96", "-f", "1", "-l",
                                                          "1", package.string(), base.string()});
    // A peer that fails is reported here with its error output, and the empty result stops the
    // caller before it compares anything.
    if (run.exitCode != 0) {
        ADD_FAILURE() << peer << ": " << run.err;
        return std::nullopt;
    }
    if (peer != "mutool") {
        // Brings the output to the name mutool would have used, so that the read below and the
        // kept copy find it under one name.
        fs::rename(base.string() + "-1.png", png);
    }
    return ReadPng(png);
}

// Our pixels of page 1 at 96 dpi against the peer's of the same package.
void ExpectMatchesPeer(const std::string& peer,
                       const fs::path& package,
                       const fs::path& out,
                       double budget) {
    // The assertion leaves only this function, so without a peer picture our page is not drawn.
    const auto peerImage = PeerPage(peer, package, out / "peer.png");
    ASSERT_TRUE(peerImage);
    QST::C_XPS_ConversionSource source(package, {}, out / "work");
    // At 96 dpi one page unit is one pixel, so a 400 x 300 page gives 400 x 300 pixels. The value
    // must equal the resolution passed to the peers, or the two images would not line up.
    const auto context = source.RenderPage(1, 96.0);
    (void)context->WritePng(out / "ours.png");
    // Compares the pixels held in memory; the PNG written above serves only for looking at.
    const PageBudgetResult r = ComparePageWithBudget(DeviceImage(*context), *peerImage, budget);
    EXPECT_TRUE(r.Met()) << r.Describe() << ", largest difference " << r.ours.maxDifference;
}

TEST(CXPSRenderTest, FixturePagesMatchXpstopng) {
    if (!PeerAvailable("xpstopng") || !PeerAvailable("mutool") || !PeerAvailable("python3")) {
        GTEST_SKIP() << "xpstopng, mutool or python3 missing";
    }
    // The cases share one test, so the trace is what names the failing one. A missed budget is not
    // fatal, and the loop goes on to the next case.
    for (const RenderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A directory for each case keeps the parts and pictures of one case out of the next, as
        // peer.png and ours.png have the same names every time.
        TempDir dir;
        // Both fonts go into every package, including those whose page has no glyph runs.
        WriteXpsFolder(dir / "parts", {FixedPage(400, 300, c.body)}, FontParts());
        const fs::path package = dir / (std::string(c.name) + ".xps");
        ASSERT_TRUE(ZipFolder(dir / "parts", package));
        ExpectMatchesPeer(c.peer, package, dir.Path(), c.budget);
        // When the variable is set, it names an existing folder that receives both pictures,
        // whether or not they matched. They are copied here because their directory belongs to
        // this pass of the loop; the case name keeps them apart, and a later run replaces them.
        if (const char* keep = std::getenv("QST_KEEP_XPS_RENDERS")) {
            fs::copy_file(dir / "ours.png", fs::path(keep) / (std::string(c.name) + "-ours.png"),
                          fs::copy_options::overwrite_existing);
            fs::copy_file(dir / "peer.png", fs::path(keep) / (std::string(c.name) + "-peer.png"),
                          fs::copy_options::overwrite_existing);
        }
    }
}

} // namespace
} // namespace Vantrel::Testing
