// The viewer started as a real window on a virtual X server, and its screenshot read back:
// the frame's bars and document area at known points, the start panel's title through OCR.
#include "common/CWinRegKey.h"
#include "platform/registry/Registry.h"
#include "tests/fixtures/FormPdf.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TablePdf.h"
#include "tests/fixtures/TempDir.h"

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Testing {
namespace {

bool Near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The first row from the top, in column x, with the colour; -1 when none.
int FirstRowWith(const QImage& image, int x, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        if (Near(image.pixelColor(x, y), colour, 3)) {
            return y;
        }
    }
    return -1;
}

// The first row at or below `from` whose pixel in column x is not near the colour; -1 for none.
int FirstRowWithout(const QImage& image, int x, const QColor& colour, int from) {
    for (int y = from; y < image.height(); ++y) {
        if (!Near(image.pixelColor(x, y), colour, 3)) {
            return y;
        }
    }
    return -1;
}

// The viewer on a virtual X server with its own profile (no splash) and no session bus: a bus
// started on demand for the X11 platform would outlive the run and keep its output open.
class XvfbViewer {
  public:
    explicit XvfbViewer(const TempDir& dir)
        : registry("QST_REGISTRY_DIR", (dir / "registry").string()),
          platform("QT_QPA_PLATFORM", std::string("xcb")),
          bus("DBUS_SESSION_BUS_ADDRESS", std::string("disabled:")),
          bridge("NO_AT_BRIDGE", std::string("1")) {
        Common::CWinRegKey section;
        EXPECT_TRUE(section.Create(Platform::HKEY_CURRENT_USER,
                                   u"Software\\Vantrel\\Quillstone\\3.0",
                                   Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS));
        EXPECT_TRUE(section.WriteDWORD(u"iSplashTimeMs", 0));
    }
    [[nodiscard]] static ProgramRun Run(std::vector<std::string> harnessArgs) {
        std::vector<std::string> args{"xvfb-run", "-a", "-s", "-screen 0 1600x1000x24",
                                      BuiltProgram("qst-viewer-run").string()};
        args.insert(args.end(), harnessArgs.begin(), harnessArgs.end());
        ProgramRun run = RunProgram(args);
        KeepShots(harnessArgs);
        return run;
    }
    // With QST_VIEWER_SHOTS naming a folder, the grabbed pictures are copied there to be looked
    // at.
    static void KeepShots(const std::vector<std::string>& harnessArgs) {
        const char* folder = std::getenv("QST_VIEWER_SHOTS");
        if (folder == nullptr) {
            return;
        }
        for (std::size_t i = 0; i + 1 < harnessArgs.size(); ++i) {
            if (harnessArgs[i] == "--grab") {
                const std::filesystem::path shot = harnessArgs[i + 1];
                std::error_code ignored;
                std::filesystem::copy_file(shot, std::filesystem::path(folder) / shot.filename(),
                                           std::filesystem::copy_options::overwrite_existing,
                                           ignored);
            }
        }
    }

  private:
    ScopedEnv registry;
    ScopedEnv platform;
    ScopedEnv bus;
    ScopedEnv bridge;
};

std::string Ocr(const QImage& crop, const TempDir& dir) {
    const std::string file = (dir / "crop.png").string();
    if (!crop.save(QString::fromStdString(file))) {
        return {};
    }
    const ScopedEnv threads("OMP_THREAD_LIMIT", std::string("1"));
    return RunProgram({"tesseract", file, "stdout"}).out;
}

TEST(ViewerScreenshotTest, TheStartedFrameShowsItsBarsAndTheStartPanel) {
    if (!PeerAvailable("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    TempDir dir;
    const XvfbViewer viewer(dir);
    const std::string shot = (dir / "viewer.png").string();
    const ProgramRun run = XvfbViewer::Run({"--grab", shot, "--timings"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("start-ms "), std::string::npos) << run.out;

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(shot)));
    ASSERT_EQ(image.size(), QSize(1280, 800));
    const QColor bar(89, 88, 83);
    // The menu bar and the toolbar at the top, the footer at the bottom, in the bars' colour.
    EXPECT_TRUE(Near(image.pixelColor(640, 3), bar, 3));
    EXPECT_TRUE(Near(image.pixelColor(1275, 60), bar, 3));
    EXPECT_TRUE(Near(image.pixelColor(1275, 795), bar, 3));
    // The document area: the gradient's top colour just under the toolbar, on the left.
    const int areaTop = FirstRowWith(image, 20, QColor(0x38, 0xB7, 0xEA));
    ASSERT_GT(areaTop, 40) << "no document area under the bars";
    EXPECT_TRUE(Near(image.pixelColor(20, 700), QColor(0x8D, 0xCD, 0xF3), 12));
    // The start panel on the right, on its light background.
    EXPECT_TRUE(Near(image.pixelColor(1280 - 20, 650), QColor(246, 245, 241), 3));
    EXPECT_TRUE(Near(image.pixelColor(1280 - 320, 400), QColor(0x38, 0xB7, 0xEA), 40));

    if (!PeerAvailable("tesseract")) {
        GTEST_SKIP() << "tesseract reads the panel title";
    }
    const std::string title = Ocr(image.copy(980, areaTop, 300, 120).scaled(900, 360), dir);
    EXPECT_NE(title.find("Quick Start Tips"), std::string::npos) << title;
}

// Two documents in tabs on a real X server: both tabs titled, the second's page drawn in the
// document area over the gradient, its text readable.
TEST(ViewerScreenshotTest, TwoDocumentsInTabsWithThePageDrawn) {
    if (!PeerAvailable("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    TempDir dir;
    const XvfbViewer viewer(dir);
    PdfBuilder::OnePageText("First document").WriteTo(dir / "first.pdf");
    PdfBuilder::OnePageText("Second document shown").WriteTo(dir / "second.pdf");
    const std::string shot = (dir / "tabs.png").string();
    const ProgramRun run =
        XvfbViewer::Run({"--open", (dir / "first.pdf").string(), "--open",
                         (dir / "second.pdf").string(), "--zoom", "100", "--grab", shot});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(shot)));
    ASSERT_EQ(image.size(), QSize(1280, 800));
    // The gradient on the left of the page, the page's white in the middle.
    EXPECT_TRUE(Near(image.pixelColor(20, 300), QColor(0x38, 0xB7, 0xEA), 40));
    EXPECT_TRUE(Near(image.pixelColor(480, 600), QColor(255, 255, 255), 3));
    if (!PeerAvailable("tesseract")) {
        GTEST_SKIP() << "tesseract reads the tabs and the page";
    }
    // The tab strip is the first row under the bars that is not in the bars' colour.
    const int tabsTop = FirstRowWithout(image, 480, QColor(89, 88, 83), 30);
    ASSERT_GT(tabsTop, 40) << "no tab strip under the bars";
    const std::string tabs = Ocr(image.copy(0, tabsTop, 975, 30).scaled(2925, 90), dir);
    EXPECT_NE(tabs.find("first"), std::string::npos) << tabs;
    EXPECT_NE(tabs.find("second"), std::string::npos) << tabs;
    const std::string page = Ocr(image.copy(0, tabsTop + 25, 975, 300), dir);
    EXPECT_NE(page.find("Second document shown"), std::string::npos) << page;
}

// A form's fields over its page on a real X server: each control at its widget's rectangle
// with the field's value (text boxes, the read-only total with two decimals, the combo box's
// choice, the push button's caption), the ticked check box and the chosen radio button.
TEST(ViewerScreenshotTest, AFormsFieldsAreShownOverThePage) {
    if (!PeerAvailable("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    TempDir dir;
    const XvfbViewer viewer(dir);
    WriteFormControlsPdf(dir / "form.pdf");
    const std::string shot = (dir / "form.png").string();
    const ProgramRun run =
        XvfbViewer::Run({"--open", (dir / "form.pdf").string(), "--zoom", "100", "--grab", shot});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(shot)));
    ASSERT_EQ(image.size(), QSize(1280, 800));
    // The page's top-left corner: the first white pixel of the row through the page.
    int left = 0;
    while (left < 900 && !Near(image.pixelColor(left, 400), QColor(255, 255, 255), 3)) {
        ++left;
    }
    int top = 400;
    while (top > 0 && Near(image.pixelColor(left + 5, top - 1), QColor(255, 255, 255), 3)) {
        --top;
    }
    ASSERT_LT(left, 900) << "no page in the window";
    // Points to screen pixels at 100 % (96 dpi), from the page's top edge.
    const auto at = [&](double x, double yFromTop) {
        return QPoint(left + static_cast<int>(x * 96 / 72),
                      top + static_cast<int>(yFromTop * 96 / 72));
    };
    const auto dark = [&](QPoint point) { return image.pixelColor(point).lightness() < 128; };
    // The ticked box has its mark in the middle, the other none; the chosen radio its dot.
    EXPECT_TRUE(dark(at(157, 255)));
    EXPECT_FALSE(dark(at(257, 255)));
    EXPECT_TRUE(dark(at(207, 295)) || dark(at(207, 294)));
    EXPECT_FALSE(dark(at(157, 295)));
    // The list's chosen second row is marked, the first and third are not.
    const QColor mark(0xC8, 0xDC, 0xFF);
    const QPoint listRow = at(250, 372) + QPoint(0, 21);
    EXPECT_TRUE(Near(image.pixelColor(listRow), mark, 8));
    EXPECT_FALSE(Near(image.pixelColor(listRow - QPoint(0, 13)), mark, 8));
    EXPECT_FALSE(Near(image.pixelColor(listRow + QPoint(0, 14)), mark, 8));
    if (!PeerAvailable("tesseract")) {
        GTEST_SKIP() << "tesseract reads the fields";
    }
    const struct {
        double left, top, right, bottom;
        const char* text;
    } fields[] = {{150, 72, 350, 92, "Ada Lovelace"},
                  {150, 112, 350, 182, "Second line"},
                  {150, 202, 250, 222, "3.50"},
                  {150, 332, 300, 352, "Porto"},
                  {150, 440, 250, 465, "Submit"}};
    for (const auto& field : fields) {
        const QRect box(at(field.left, field.top), at(field.right, field.bottom));
        const std::string read = Ocr(image.copy(box).scaled(box.size() * 3), dir);
        EXPECT_NE(read.find(field.text), std::string::npos) << field.text << ": " << read;
    }
}

// A template loaded through the Convert menu: the custom Excel bar is docked at the top of the
// frame and the template's column lines are drawn over the page at their places (points at 96
// dpi).
TEST(ViewerScreenshotTest, ACustomExcelTemplatesBarAndLinesOverThePage) {
    if (!PeerAvailable("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    TempDir dir;
    const XvfbViewer viewer(dir);
    WriteTablePdf(dir / "table.pdf", 1);
    const std::filesystem::path made = dir / "columns.tqst";
    {
        std::ofstream out(made);
        out << "<?xml version='1.0'?>\n<Template>\n\t<ExcelParams>\n"
               "\t\t<YHLine1>12</YHLine1>\n\t\t<YHLine2>12</YHLine2>\n"
               "\t\t<KVLines>3</KVLines>\n\t\t<XShiftEvenPages>0</XShiftEvenPages>\n"
               "\t\t<aVLines>0 240 360 </aVLines>\n\t\t<aVLineTypes>D D @ </aVLineTypes>\n"
               "\t\t<iVLinesSplit>0</iVLinesSplit>\n"
               "\t\t<iKSpacesToCutTokens>1</iKSpacesToCutTokens>\n"
               "\t</ExcelParams>\n\t<Options>\n\t</Options>\n</Template>\n";
    }
    const std::string shot = (dir / "custom-excel.png").string();
    const ProgramRun run =
        XvfbViewer::Run({"--open", (dir / "table.pdf").string(), "--zoom", "100", "--answer",
                         made.string(), "--command", "33014", "--command", "1187", "--grab", shot});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(shot)));
    // The red template lines across a row through the page: three, 320 and 160 pixels apart.
    std::vector<int> lines;
    const int row = 500;
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, row);
        if (pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90 &&
            (lines.empty() || x > lines.back() + 2)) {
            lines.push_back(x);
        }
    }
    ASSERT_EQ(lines.size(), 3U) << "red columns in row " << row;
    EXPECT_NEAR(lines[1] - lines[0], 320, 2);
    EXPECT_NEAR(lines[2] - lines[1], 160, 2);
    if (!PeerAvailable("tesseract")) {
        GTEST_SKIP() << "tesseract reads the bar";
    }
    // The bar is docked in the frame, in a row of its own under the main toolbar and above the
    // document's window.
    const QImage bar = image.copy(QRect(0, 104, 980, 56));
    const std::string read = Ocr(bar.scaled(bar.size() * 3), dir);
    for (const char* text : {"Active mode", "Selection", "Columns",
                             "If column line intersects text pattern:", "Never"}) {
        EXPECT_NE(read.find(text), std::string::npos) << text << ": " << read;
    }
}

} // namespace
} // namespace Vantrel::Testing
