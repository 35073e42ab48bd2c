/*
 * Drives the viewer's conversions as a user would: PDFs are built on disk and opened, answers for
 * the dialogs are queued, then a toolbar command or a direct call converts. With the engine's
 * writers, the output is read back by outside programs such as LibreOffice and Python scripts.
 * With RecordingWriters nothing is written, and the tests compare the pages, switches and options
 * that reached the writer. Answers must be queued before the command and in the order the dialogs
 * ask, because the command runs its dialogs before it returns. g_conversionOptions is shared by
 * the whole process, so tests that assign it reset it.
 */
#include "app/convert/ConversionCommands.h"

#include "app/convert/CConv2ImageDlgBar.h"
#include "app/convert/Conv2ExcelDlg.h"
#include "app/convert/ConversionPanels.h"
#include "app/dialogs/ACAD_Select.h"
#include "app/shell/C_Conversion_ProgressDialog.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/CustomExcelDialogs.h"
#include "app/view/ExcelCustomTlbr.h"
#include "app/view/ExcelTemplateEditing.h"
#include "app/view/testing/ViewerFixture.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/WorkingTemplate.h"
#include "platform/office/XlsxWorkbookWriter.h"
#include "sources/document/C_Document.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TablePdf.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/document/RunWordWriter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

using Testing::ViewerTest;

// None of these names contains "one" or "three", so finding either inside a word of page 2 can
// only mean that text of another page slipped in.
const char* const kNames[] = {"amber", "birch", "cedar", "delta",  "ember",
                              "fjord", "grove", "heron", "indigo", "juniper"};
// Indexed by page number less one, so a words document can have at most six pages.
const char* const kPageWords[] = {"one", "two", "three", "four", "five", "six"};

// A document of `pages` letter pages; page n holds four lines of words ending in the page's
// name ("amberthree" on page 3), so every word says which page it came from.
void WriteWordsPdf(const std::filesystem::path& file, int pages) {
    // The catalog and the page tree are added empty to get their object numbers first: every page
    // must name the tree as its parent, while the tree's list of pages is known only after the
    // loop. SetObject fills both in at the end.
    Testing::PdfBuilder pdf;
    const int catalog = pdf.AddObject("");
    const int tree = pdf.AddObject("");
    const int font = pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                   "/Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (int n = 1; n <= pages; ++n) {
        // The first baseline is at y = 700 and the leading is 20, so on a page 792 high the four
        // lines sit 92, 112, 132 and 152 points from the top. The bands dragged in the tests are
        // measured against these numbers.
        std::string content = "BT /F1 14 Tf 72 700 Td 20 TL";
        for (int line = 0; line < 4; ++line) {
            content += " (";
            for (int w = 0; w < 5; ++w) {
                content += std::string(kNames[(line * 5 + w) % 10]) + kPageWords[n - 1] + " ";
            }
            content += ") Tj T*";
        }
        content += " ET";
        const int stream = pdf.AddStream("", content);
        const int page = pdf.AddObject("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 612 792] /Contents " +
                                       std::to_string(stream) + " 0 R /Resources << /Font << /F1 " +
                                       std::to_string(font) + " 0 R >> >> >>");
        kids += std::to_string(page) + " 0 R ";
    }
    pdf.SetObject(tree,
                  "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.SetObject(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.SetTrailer("/Root " + std::to_string(catalog) + " 0 R");
    pdf.WriteTo(file);
}

// The reference text for a page comes from pdftotext, a reader independent of the engine; giving
// the same page as first and last limits it to that page.
std::vector<std::string> PdfPageWords(const std::filesystem::path& pdf, int page) {
    const Testing::ProgramRun run = Testing::RunProgram(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    return Testing::Words(run.out);
}

// The writers' calls as the commands made them, with the switches and options in force
// during each call; a call throws when asked to, and can run something inside the call.
struct RecordingWriters final : IConversionWriters {
    struct Call {
        std::string writer;
        std::filesystem::path output;
        std::vector<std::int32_t> pages;
        S_ConversionSwitchValues switches;
        ConversionOptions programOptions;
        ConversionOptions documentOptions;
        bool textMethod = false;
    };
    // Points at a list the test owns, so the calls can be read while the commands own the writers.
    // It must be set before the first call; the fixture's Record does so.
    std::vector<Call>* calls = nullptr;
    bool throwing = false;
    std::function<void()> during;

    S_WriterOutcome Record(std::string writer,
                           IConversionSource& source,
                           const std::filesystem::path& output,
                           const std::vector<std::int32_t>& pages) {
        // Everything is copied at the moment of the call, because the commands put switches and
        // options back once the writer returns or throws. The five globals fill the switch values
        // in the order spreadsheet, document writer, DXF, links, patterns.
        Call call{std::move(writer),
                  output,
                  pages,
                  {g_bSpreadsheetConversion, g_bDocumentWriterConversion, g_bDxfConversion,
                   g_bDetectLinks, g_bShadingsAndPatterns},
                  g_conversionOptions,
                  source.Document().options};
        // Stored before the hook and the throw, so that a failing conversion still leaves its call
        // to be examined.
        calls->push_back(call);
        if (during) {
            during();
        }
        if (throwing) {
            throw std::runtime_error("the writer broke");
        }
        // Reports success and names the output although no file was made; a test with these
        // writers must look at the calls, not at the disk.
        return S_WriterOutcome{S_WriterOutcome::Status::Done, {}, {}, {output}};
    }
    S_WriterOutcome WriteWord(IConversionSource& source,
                              const S_LayoutWriterRequest& request,
                              bool textMethod) override {
        S_WriterOutcome outcome = Record("word", source, request.outputPath, request.pages);
        // Set after the entry exists, since Record knows nothing of the method. When Record throws
        // this is skipped and the entry keeps false.
        calls->back().textMethod = textMethod;
        return outcome;
    }
    S_WriterOutcome WriteLayout(IConversionSource& source,
                                const S_LayoutWriterRequest& request) override {
        return Record("layout", source, request.outputPath, request.pages);
    }
    S_WriterOutcome WriteSpreadsheet(IConversionSource& source,
                                     const S_SpreadsheetRequest& request) override {
        return Record("sheet", source, request.outputPath, request.pages);
    }
    S_WriterOutcome WriteHtml(IConversionSource& source,
                              const S_HtmlWriterRequest& request) override {
        return Record("html", source, request.outputPath, request.pages);
    }
    S_WriterOutcome WriteImages(IConversionSource& source,
                                const S_ImageExportRequest& request) override {
        // An image export names a folder and a title instead of one output file; the two are
        // joined so that the call can be compared like the others.
        return Record("images", source, request.settings.folder / request.title, request.pages);
    }
    S_WriterOutcome WritePresentation(IConversionSource& source,
                                      const S_OdpWriterRequest& request) override {
        return Record("presentation", source, request.outputPath, request.pages);
    }
    S_WriterOutcome WriteText(IConversionSource& source,
                              const std::filesystem::path& file,
                              IProgressSink& /*progress*/) override {
        // The text writer is given no page list, so the recorded one stays empty.
        return Record("text", source, file, {});
    }
};

// The cells of a spreadsheet as the outside reader gives them.
std::string SheetCells(const std::filesystem::path& file) {
    // The script is looked for under QST_SOURCE_DIR, or under the current directory when the
    // variable is not set.
    const char* source = std::getenv("QST_SOURCE_DIR");
    const Testing::ProgramRun cells = Testing::RunProgram(
        {"python3",
         std::string(source != nullptr ? source : ".") + "/tests/fixtures/sheet-cells.py",
         file.string()});
    // A failed script marks the test as failed but does not stop it; the caller then gets whatever
    // was printed, and the message holds the script's errors.
    EXPECT_EQ(cells.exitCode, 0) << cells.err;
    return cells.out;
}

// Adds to the viewer fixture the conversion commands, a list for recorded calls and the gestures
// the tests share. A test that does not call Record converts with the engine's own writers.
class ConvertTest : public ViewerTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the application it makes is what the commands
        // are installed in.
        ViewerTest::SetUp();
        commands = InstallConversionCommands(*application);
        ASSERT_NE(commands, nullptr);
        // Keeps a finished conversion from being opened on the desktop of the machine that runs
        // the tests.
        commands->Office().showResults = false;
    }
    // The writers replaced by recording ones.
    RecordingWriters& Record() {
        auto writers = std::make_unique<RecordingWriters>();
        // The reference is taken before ownership moves to the commands. It stays valid until
        // other writers are set, so a test can change `throwing` or `during` between conversions.
        RecordingWriters& made = *writers;
        made.calls = &calls;
        commands->SetWriters(std::move(writers));
        return made;
    }
    // Sends the press, four moves and the release straight to the canvas, each handled before the
    // next is sent. With `from` equal to `to` it serves as a click, which is how the tests place
    // column and section lines.
    static void Drag(C_PDF_View& view, QPointF from, QPointF to) {
        QWidget& canvas = view.Canvas();
        QMouseEvent press(QEvent::MouseButtonPress, from, canvas.mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &press);
        for (int step = 1; step <= 4; ++step) {
            // Dividing by 4.0 gives the points at 0.25, 0.5, 0.75 and 1 of the way; an integer
            // division would leave the first three moves at the start.
            const QPointF at = from + (to - from) * (step / 4.0);
            // In a move no button is the cause, but the left one is given as held; without that
            // the canvas would see plain hovering instead of a drag.
            QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&canvas, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, to, canvas.mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &release);
    }
    // Presses the toolbar's command twice (the panel, then the conversion), the save dialog
    // answered with `out` (and the answers after it).
    void ConvertTwice(std::uint32_t command, const std::vector<QString>& answers) {
        // All answers go in before the first press, since the second press runs its dialogs inside
        // SendCommand and there is no later moment to supply them. They are used in the order
        // given: with several documents open, the prompt's answer precedes the save paths.
        for (const QString& answer : answers) {
            responder.Answer(answer);
        }
        application->Frame()->SendCommand(command);
        application->Frame()->SendCommand(command);
        Settle(10);
    }
    std::filesystem::path Path(const std::string& name) const { return folder.Path() / name; }
    // The one-page table opened and drawn, its document in the custom Excel mode.
    C_PDF_View* OpenTableInCustomMode() {
        // Gives null when the file does not open, the page is not drawn or there is no conversion
        // document, so callers check the result before they touch the template. The file name is
        // fixed, as the comparison with the command-line converter reads the same table.pdf.
        Testing::WriteTablePdf(Path("table.pdf"), 1);
        C_PDF_View* view = Open(Path("table.pdf"));
        if (view == nullptr || !view->EnsurePageDrawn() ||
            view->Doc().ConversionDocument() == nullptr) {
            return nullptr;
        }
        view->Doc().ConversionDocument()->customExcelMode = 1;
        return view;
    }
    // The cells of the viewer's Excel conversion of the table, checked equal to those of the
    // command-line converter with the template `made`.
    std::string ViewerCellsAsTheProbeMakesThem(const std::filesystem::path& made) {
        // Two independent routes meet here: the viewer converts with the lines held in its open
        // document, while the converter starts from table.pdf and the saved template. Equal cells
        // show that the template file carries everything the viewer used. The template must
        // therefore be saved from the document's current state before this is called.
        const std::filesystem::path viewerBook = Path("viewer.xlsx");
        ConvertTwice(Command::kConvertToExcel, {QString::fromStdString(viewerBook.string())});
        EXPECT_TRUE(std::filesystem::exists(viewerBook)) << LastDialogText();
        const std::filesystem::path probeBook = Path("probe.xlsx");
        const Testing::ProgramRun probe = Testing::RunProgram(
            {Testing::BuiltProgram("qst-probe").string(), "convert", Path("table.pdf").string(),
             probeBook.string(), "--template", made.string()});
        EXPECT_EQ(probe.exitCode, 0) << probe.err;
        const std::string cells = SheetCells(viewerBook);
        EXPECT_EQ(cells, SheetCells(probeBook));
        return cells;
    }
    // A words document of that many pages, opened.
    C_PDF_View* OpenWords(const std::string& name, int pages) {
        const std::filesystem::path pdf = Path(name);
        WriteWordsPdf(pdf, pages);
        return Open(pdf);
    }

    // Not owned here; the tests only reach the installed commands through it.
    C_ConversionCommands* commands = nullptr;
    // Gathers the calls of all conversions in a test. Tests that convert several times clear it in
    // between so that calls[0] is the latest one.
    std::vector<RecordingWriters::Call> calls;
};

TEST_F(ConvertTest, WordOfADraggedBandHoldsThatPagesWordsOnly) {
    if (!Testing::LibreOfficeAvailable()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    C_PDF_View* view = OpenWords("words.pdf", 3);
    ASSERT_NE(view, nullptr);
    // The mouse acts on the page shown, so page 2 has to be current and drawn before a page
    // rectangle is turned into canvas coordinates and dragged.
    view->GoToPage(2);
    ASSERT_TRUE(view->EnsurePageDrawn());
    // A band over the whole of page 2's text (its lines lie between 72 and 180 points down).
    const QRectF band = view->CanvasRectOf(S_PageRect{30, 40, 580, 200});
    Drag(*view, band.topLeft(), band.bottomRight());
    ASSERT_EQ(view->Doc().Selection().Pages(), (std::vector<std::int32_t>{2}));
    // The panel defaults to ".rtf": the typed ".docx" is what the user chose last.
    const std::filesystem::path docx = Path("band.docx");
    ConvertTwice(Command::kConvertToWord, {QString::fromStdString(docx.string())});
    ASSERT_TRUE(std::filesystem::exists(docx)) << LastDialogText();
    // A band over the first two lines of page 2 only, by the Text method into RTF (read in the
    // same LibreOffice run): the lines lie 20 points apart from 92 points down.
    const QRectF twoLines = view->CanvasRectOf(S_PageRect{30, 70, 580, 116});
    Drag(*view, twoLines.topLeft(), twoLines.bottomRight());
    // Entry 2 of the method list is the Text method. The Word panel is already showing from the
    // first conversion, so a single command now converts and a single answer is enough.
    commands->WordPanel()->MethodList().setCurrentIndex(2);
    const std::filesystem::path rtf = Path("band-text.rtf");
    responder.Answer(QString::fromStdString(rtf.string()));
    application->Frame()->SendCommand(Command::kConvertToWord);
    ASSERT_TRUE(std::filesystem::exists(rtf)) << LastDialogText();

    const std::filesystem::path texts = Path("texts");
    std::filesystem::create_directories(texts);
    const Testing::LibreOfficeRun run =
        Testing::ConvertWithLibreOffice({docx, rtf}, "txt:Text", texts, std::chrono::seconds(120));
    ASSERT_TRUE(run.finished) << run.log;
    // Four lines of five words make the 20 expected here. The size is checked first because the
    // next statement takes the first ten, the words of the two lines in the smaller band.
    const std::vector<std::string> expected = PdfPageWords(Path("words.pdf"), 2);
    ASSERT_EQ(expected.size(), 20U);
    const std::vector<std::string> firstLines(expected.begin(), expected.begin() + 10);
    for (const auto& [name, wanted] :
         {std::pair{"band.txt", expected}, std::pair{"band-text.txt", firstLines}}) {
        std::string text = Testing::ReadTextFile(texts / name);
        // LibreOffice starts its text export with a byte order mark.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
            text.erase(0, 3);
        }
        const std::vector<std::string> words = Testing::Words(text);
        std::string joined;
        for (const std::string& word : words) {
            joined += word + " ";
        }
        // The similarity allows for small differences in how the two readers split text. The loop
        // after it is strict: a single word ending in another page's name fails the test.
        EXPECT_GE(Testing::WordSimilarity(wanted, words), 0.99) << name << ": " << joined;
        for (const std::string& word : words) {
            EXPECT_TRUE(word.find("one") == std::string::npos &&
                        word.find("three") == std::string::npos)
                << name << " holds " << word;
        }
    }
}

// A template shaped on the page (two column lines clicked in the Columns mode of the custom
// Excel bar, the third column typed as text), saved, and given to the command-line converter:
// its workbook holds the same cells as the viewer's conversion with the template.
TEST_F(ConvertTest, ATemplateDrawnOnThePageConvertsAsTheProbeConvertsWithIt) {
    // The document enters the custom mode with a template of one column over the page.
    C_PDF_View* view = OpenTableInCustomMode();
    ASSERT_NE(view, nullptr);
    C_Minimal_4_Conversion_Document* document = view->Doc().ConversionDocument();
    // KVLines counts the entries used in aVLines, and entry 0 is the left edge of the first
    // column. One line at 0 is thus one column over the page, and each line clicked later adds one
    // column.
    document->excelParams.KVLines = 1;
    document->excelParams.aVLines[0] = 0;
    document->excelParams.aVLineTypes[0].assign(1, u'D');
    // The bar takes its state from the document only when synced; the fields were set directly, so
    // without this the Columns button might not be enabled for the click below.
    view->SyncExcelBar();
    // The bar is docked in the frame, not in the document's window.
    ExcelCustomTlbr* bar = C_PDF_View::ExcelBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(MainFrame()->IsExcelToolbarVisible());
    EXPECT_FALSE(view->isAncestorOf(bar));
    QAbstractButton* columns = bar->Button(Command::kExcelModeColumns);
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(columns->isEnabled());
    columns->click();
    ASSERT_TRUE(columns->isChecked());
    // The table's columns start at 72, 250 and 380 points: lines at 240 and 360 part them.
    for (const double x : {360.0, 240.0}) {
        // A rectangle without width or height is used to map a single page point to the canvas.
        // The right-hand line is clicked first on purpose of order: the list must still come out
        // as 0, 240, 360.
        const QPointF at = view->CanvasRectOf(S_PageRect{x, 300, x, 300}).topLeft();
        Drag(*view, at, at);
    }
    ASSERT_EQ(document->excelParams.KVLines, 3);
    EXPECT_NEAR(document->excelParams.aVLines[1], 240, 1);
    EXPECT_NEAR(document->excelParams.aVLines[2], 360, 1);
    {
        // The dialog lives in its own block, so it is gone, and the private data folder with it,
        // before the template is saved and the conversion runs.
        ColumnTypesDlg types(view->Doc(), view);
        ASSERT_EQ(types.Columns().count(), 3);
        EXPECT_EQ(types.Columns().item(1)->text(), QStringLiteral("Column 2  - Default format"));
        // Rows count from 0, so row 2 is the dialog's "Column 3"; type 1 turns it into text, which
        // the template stores as "@".
        types.Columns().setCurrentRow(2);
        types.ChooseType(1);
        EXPECT_EQ(types.Columns().item(2)->text(), QStringLiteral("Column 3  - Text format"));
        // Save as Template writes the working template, types included, in the user's data
        // folder (a private one here), and the dialog stays open.
        const Testing::ScopedEnv dataHome("XDG_DATA_HOME", Path("share").string());
        types.SaveButton().click();
        // The result is still 0 because nothing has accepted the dialog yet; accept comes at the
        // end of the block.
        EXPECT_EQ(types.result(), 0);
        // Asked for while XDG_DATA_HOME still points at the test's folder. After the block the
        // same call could name the real user's folder, so the file is also read here.
        const std::optional<std::filesystem::path> working = WorkingTemplatePath();
        ASSERT_TRUE(working.has_value());
        EXPECT_EQ(working->filename(), "tempYelm.xml");
        const std::string saved = Testing::ReadTextFile(*working);
        EXPECT_NE(saved.find("<KVLines>3</KVLines>"), std::string::npos) << saved;
        // The types stand in column order, each followed by a blank: D for the first column,
        // nothing for the second, which kept its default, and @ for the third. That is where the
        // two blanks in a row come from.
        EXPECT_NE(saved.find("<aVLineTypes>D  @ </aVLineTypes>"), std::string::npos) << saved;
        types.accept();
    }
    EXPECT_EQ(document->excelParams.aVLineTypes[2], u"@");
    // Answers the message that the template was saved; it has to be waiting before SaveTemplate
    // shows it.
    responder.Answer(QStringLiteral("ok"));
    ASSERT_TRUE(view->SaveTemplate(Path("made")));
    EXPECT_NE(LastDialogText().find("Template has been saved successfully."), std::string::npos)
        << LastDialogText();
    // SaveTemplate was given the name without an extension and added ".tqst" itself.
    const std::filesystem::path made = Path("made.tqst");
    ASSERT_TRUE(std::filesystem::exists(made));
    // A line of the listing gives row, column, type and value, with rows and columns counted from
    // 0. In the text column a price keeps its last zero, "1.50"; as a number it would be listed as
    // 1.5.
    const std::string cells = ViewerCellsAsTheProbeMakesThem(made);
    // Three columns; the prices of the text column stay text.
    EXPECT_NE(cells.find("\t2\ttext\t1.50"), std::string::npos) << cells;
    EXPECT_NE(cells.find("\t0\ttext\tItem"), std::string::npos) << cells;
}

// Sections and row lines drawn on the page without a template: a section from under the header
// with one boundary at 300 (so the names and quantities share a column below it, the header
// keeps its own columns), the Standard rule's row lines with the one between the second and the
// third row deleted (so those rows share their cells). An edit that reloads the document keeps
// them; the viewer's workbook and the command-line converter's with the saved template hold the
// cells they define.
TEST_F(ConvertTest, SectionsAndRowLinesDrawnOnThePageMakeTheCells) {
    C_PDF_View* view = OpenTableInCustomMode();
    ASSERT_NE(view, nullptr);
    C_Minimal_4_Conversion_Document* document = view->Doc().ConversionDocument();
    view->SyncExcelBar();
    ExcelCustomTlbr* bar = C_PDF_View::ExcelBar();
    ASSERT_NE(bar, nullptr);
    // An ASSERT inside a lambda leaves the lambda only. A missing or disabled button is reported
    // and not clicked, and the test then goes on to the checks that depend on it.
    const auto press = [&](std::uint32_t id) {
        QAbstractButton* button = bar->Button(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    };
    const auto at = [&](double x, double y) {
        return view->CanvasRectOf(S_PageRect{x, y, x, y}).topLeft();
    };
    press(Command::kExcelModeSections);
    // The click at y = 96 ends the first section under the header and starts the second one there.
    // The next click, at y = 130, falls below 96, so its column line goes to the second section
    // and the header's columns are untouched.
    Drag(*view, at(300, 96), at(300, 96));
    press(Command::kExcelModeColumns);
    Drag(*view, at(300, 130), at(300, 130));
    // The result holds pointers to the document's own lists, not copies. The same `page` therefore
    // shows the row lines added and deleted further down, and must not be used once the document
    // has been reloaded.
    const S_PageExcelLines page = PageExcelLines(*document, 1);
    ASSERT_EQ(page.sections->size(), 2U);
    EXPECT_NEAR((*page.sections)[1].top, 96, 1);
    // Two lines, the left edge and 300. The table's columns start at 72, 250 and 380, so names and
    // quantities fall to the left of 300 and prices to the right.
    ASSERT_EQ((*page.sections)[1].KVLines, 2);
    EXPECT_NEAR((*page.sections)[1].aVLines[1], 300, 1);

    press(Command::kExcelRowsEnable);
    {
        CalcCustHLines calculate(view->Doc(), view);
        ASSERT_TRUE(calculate.Calculate());
    }
    // Calculate is called directly here without running the dialog, so the test sets the two row
    // switches itself and syncs the bar before it presses the Rows button, which must be enabled.
    view->Doc().CustomExcelSwitches().rowsCalculated = true;
    view->Doc().CustomExcelSwitches().rowsShown = true;
    view->SyncExcelBar();
    press(Command::kExcelModeRows);
    ASSERT_EQ(page.rowLines->size(), 6U);
    // Entry 2 is the line between the rows "Steel bolts" and "Oak planks", as the joined cells
    // further down show.
    const double parting = (*page.rowLines)[2];
    {
        QWidget& canvas = view->Canvas();
        const QPointF on = at(200, parting);
        // A double click exactly on a row line deletes it, which brings the count from six to
        // five. The single event is enough; no press and release go before it.
        QMouseEvent twice(QEvent::MouseButtonDblClick, on, canvas.mapToGlobal(on), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &twice);
    }
    ASSERT_EQ(page.rowLines->size(), 5U);
    // A copy by value, because the list itself belongs to the document that the reload is about to
    // replace.
    const std::vector<std::int32_t> drawnRows = *page.rowLines;

    // An edit writes the file and reopens it: the lines stay.
    ASSERT_TRUE(view->Doc().ReloadDocumentAfterEdit());
    // The reload brings a new conversion document, so the pointer and the line lists are fetched
    // again instead of being read through the old ones.
    document = view->Doc().ConversionDocument();
    const S_PageExcelLines reloaded = PageExcelLines(*document, 1);
    ASSERT_NE(reloaded.sections, nullptr);
    EXPECT_EQ(*reloaded.rowLines, drawnRows);
    ASSERT_EQ(reloaded.sections->size(), 2U);
    EXPECT_EQ(document->customExcelMode, 1);

    responder.Answer(QStringLiteral("ok"));
    ASSERT_TRUE(view->SaveTemplate(Path("drawn")));
    // With the boundary at 300, "Copper wire" and its 10 share column 0 and the price moves to
    // column 1. One price there is a number, 1.5, but two joined prices, "2.50 3.50", can only be
    // text.
    const std::string cells = ViewerCellsAsTheProbeMakesThem(Path("drawn.tqst"));
    // The header keeps three columns; below it two, and rows 2 and 3 share their cells (the
    // grid starts on the sheet's second row; the listing shows a line feed as a blank).
    for (const char* expected : {"1\t0\ttext\tItem\t", "1\t1\ttext\tQty\t", "1\t2\ttext\tPrice\t",
                                 "2\t0\ttext\tCopper wire 10\t", "2\t1\tnumber\t1.5\t",
                                 "3\t0\ttext\tSteel bolts 11 Oak planks 12\t",
                                 "3\t1\ttext\t2.50 3.50\t", "4\t0\ttext\tGlass panes 13\t"}) {
        EXPECT_NE(cells.find(expected), std::string::npos) << expected << " in\n" << cells;
    }
    // Only the header fills a third column.
    EXPECT_EQ(cells.find("\t2\t", cells.find("Price")), std::string::npos) << cells;
    // The joined rows keep a line of the cell each.
    const Testing::ProgramRun joined =
        Testing::RunProgram({"python3", "-c",
                             "import openpyxl, sys\n"
                             "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                             "print(repr(sheet.cell(4, 1).value), repr(sheet.cell(4, 2).value))",
                             Path("viewer.xlsx").string()});
    // The script counts from 1, so its row 4 is the listing's row 3. The cell is read raw because
    // the listing shows a blank both for a space and for a line feed.
    EXPECT_EQ(joined.out, "'Steel bolts 11\\nOak planks 12' '2.50\\n3.50'\n") << joined.err;
}

// Convert to Excel Special into an existing workbook: the wizard takes its file, its second
// sheet and the cell B7; the table's cells land there, the workbook's own cells stay, and the
// file read by an outside reader holds both.
TEST_F(ConvertTest, ExcelSpecialWritesIntoTheChosenSheetOfAnExistingWorkbook) {
    const std::filesystem::path pdf = Path("table.pdf");
    Testing::WriteTablePdf(pdf, 1);
    ASSERT_NE(Open(pdf), nullptr);
    Platform::Office::ExcelWorkbookModel existing;
    existing.SetSheetName(u"First");
    // The new sheet becomes the current one: the name and the value that follow go to "Second",
    // not to "First".
    existing.AddSheetAfter(1);
    existing.SetSheetName(u"Second");
    // The leading apostrophe marks the value as text and is not part of it; the cell reads back as
    // "kept".
    existing.SetValue(1, 1, u"'kept");
    const std::filesystem::path book = Path("book.xlsx");
    ASSERT_EQ(Platform::Office::WriteXlsxWorkbook(existing, book), "");
    std::vector<int> shown;
    // The wizard is made inside the command, so the test can reach it only through this hook,
    // which is called before the wizard is shown.
    commands->onExcelWizard = [&](Conv2ExcelDlg& wizard) {
        // Replaces the showing of a page: each step is filled in and ended by its own button
        // handler, and the page's result is handed back so that the wizard decides on the next
        // step as it would for a user. The captured variables are still alive, because SendCommand
        // returns only after the wizard is done.
        wizard.showPage = [&](int step) {
            shown.push_back(step);
            if (step == 0) {
                wizard.FilePage().FileEdit().setText(QString::fromStdString(book.string()));
                wizard.FilePage().OnNext();
                return wizard.FilePage().result();
            }
            if (step == 1) {
                // Rows count from 0, so this picks "Second".
                wizard.SheetPage().Sheets().setCurrentRow(1);
                wizard.SheetPage().OnNext();
                return wizard.SheetPage().result();
            }
            wizard.CellPage().CellEdit().setText(QStringLiteral("B7"));
            wizard.CellPage().OnFinish();
            return wizard.CellPage().result();
        };
    };
    // One press is enough: this command opens its wizard at once and has no panel to show first.
    application->Frame()->SendCommand(Command::kConvertToExcelSpecial);
    Settle(10);
    // Each page was shown once and in order; a repeated number would mean that a page had refused
    // its input.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    const Testing::ProgramRun read =
        Testing::RunProgram({"python3", "-c",
                             "import sys, openpyxl\n"
                             "b = openpyxl.load_workbook(sys.argv[1])\n"
                             "print(b.sheetnames)\n"
                             "s = b['Second']\n"
                             "print(s['A1'].value, s['B7'].value, s['C8'].value)\n",
                             book.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err << LastDialogText();
    EXPECT_NE(read.out.find("['First', 'Second']"), std::string::npos) << read.out;
    // The first grid cell (the header's "Item") lands on B7, the row under it on B8.
    EXPECT_NE(read.out.find("kept Item"), std::string::npos) << read.out;
    // C8 is one column to the right of B7 and one row below it, which is the quantity of the
    // table's first row, 10.
    EXPECT_NE(read.out.find(" 10"), std::string::npos) << read.out;
}

// Takes the same table through three engine writers, one after the other in the same open
// document, so it also covers a second and third conversion after an earlier one.
TEST_F(ConvertTest, ExcelHtmlAndImageRoadsWriteWhatOutsideReadersRead) {
    const std::filesystem::path pdf = Path("table.pdf");
    Testing::WriteTablePdf(pdf, 1);
    ASSERT_NE(Open(pdf), nullptr);
    const std::filesystem::path xlsx = Path("table.xlsx");
    ConvertTwice(Command::kConvertToExcel, {QString::fromStdString(xlsx.string())});
    ASSERT_TRUE(std::filesystem::exists(xlsx)) << LastDialogText();
    const Testing::ProgramRun cells = Testing::RunProgram(
        {"python3",
         std::string(std::getenv("QST_SOURCE_DIR") ? std::getenv("QST_SOURCE_DIR") : ".") +
             "/tests/fixtures/sheet-cells.py",
         xlsx.string()});
    ASSERT_EQ(cells.exitCode, 0) << cells.err;
    // The header as text, the quantities as numbers.
    EXPECT_NE(cells.out.find("\ttext\tItem\t"), std::string::npos) << cells.out;
    EXPECT_NE(cells.out.find("\ttext\tPrice\t"), std::string::npos) << cells.out;
    EXPECT_NE(cells.out.find("\tnumber\t12"), std::string::npos) << cells.out;
    // The page shows this price as 3.50; as a number it loses the last zero. The HTML check
    // further down looks for "3.50", since there the text stays as printed.
    EXPECT_NE(cells.out.find("\tnumber\t3.5"), std::string::npos) << cells.out;

    const std::filesystem::path html = Path("table.html");
    ConvertTwice(Command::kConvertToHtml, {QString::fromStdString(html.string())});
    ASSERT_TRUE(std::filesystem::exists(html)) << LastDialogText();
    // The parser collects the text between tags, so a word that stood only in an attribute would
    // not be found.
    const Testing::ProgramRun parsed = Testing::RunProgram(
        {"python3", "-c",
         "import sys, html.parser\n"
         "class P(html.parser.HTMLParser):\n"
         "    words = []\n"
         "    def handle_data(self, d): self.words += d.split()\n"
         "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()\n"
         "print(' '.join(p.words))\n",
         html.string()});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    for (const char* word : {"Item", "Qty", "Price", "3.50"}) {
        EXPECT_NE(parsed.out.find(word), std::string::npos) << word << " in " << parsed.out;
    }

    const std::filesystem::path png = Path("table.png");
    ConvertTwice(Command::kConvertToImages, {QString::fromStdString(png.string())});
    // The name from the save dialog serves as a base to which the page number is added: table.png
    // gives table_1.png for page 1.
    const std::filesystem::path page = Path("table_1.png");
    ASSERT_TRUE(std::filesystem::exists(page)) << LastDialogText();
    // The eight bytes at the start are the PNG signature; bytes 16 to 23 hold width and height as
    // two big-endian numbers. Twelve characters are compared, so only the first two digits of the
    // height count: a letter page 1000 pixels wide would be 1000 x 792 / 612 = 1294 high, hence
    // the 12.
    const Testing::ProgramRun identify = Testing::RunProgram(
        {"python3", "-c",
         "import sys, zlib, struct\n"
         "d = open(sys.argv[1], 'rb').read()\n"
         "print(d[:8] == b'\\x89PNG\\r\\n\\x1a\\n', *struct.unpack('>II', d[16:24]))\n",
         page.string()});
    // The panel's first size: 1000 pixels wide, the page's proportions kept.
    EXPECT_EQ(identify.out.substr(0, 12), "True 1000 12") << identify.out;
}

// A conversion changes process-wide switches and options, so a failure that left them changed
// would spoil all later conversions. Each kind is made to fail inside its writer, after the
// changes are in force, and the state is then compared with copies taken beforehand.
TEST_F(ConvertTest, EveryKindPutsItsSwitchesAndOptionsBackWhenTheWriterThrows) {
    C_PDF_View* view = OpenWords("words.pdf", 2);
    ASSERT_NE(view, nullptr);
    RecordingWriters& writers = Record();
    writers.throwing = true;
    // Values are picked that the conversions change, so that a missing restore shows: Word turns
    // bSmartVectGr off and sets the margins to 0, and the drawing sets OCR_mode to 3. With values
    // equal to those, the comparison would pass either way.
    g_conversionOptions.bAnchorGraphicsToPar = true;
    g_conversionOptions.bAnchorGraphicsToParMirror = true;
    g_conversionOptions.bSmartVectGr = true;
    g_conversionOptions.bDefaultMargins = true;
    g_conversionOptions.WordPageMargins = {36, 36, 36, 36};
    g_conversionOptions.OCR_mode = 1;
    const ConversionOptions before = g_conversionOptions;
    IConversionSource& source = view->Doc().SourceDocument()->Source();
    // The document has options of its own beside the program's, and both sets are changed by
    // conversions; each is copied and compared separately.
    const ConversionOptions documentBefore = source.Document().options;
    const S_ConversionSwitchValues switches{g_bSpreadsheetConversion, g_bDocumentWriterConversion,
                                            g_bDxfConversion, g_bDetectLinks,
                                            g_bShadingsAndPatterns};
    struct Case {
        OutputKind kind;
        const char* file;
        const char* writer;
        // Receives the recorded call after the conversion has ended. The snapshot in it still
        // shows what was in force during the writer's call, when the globals are already back.
        std::function<void(const RecordingWriters::Call&)> during;
    };
    const Case cases[] = {
        {OutputKind::Word, "w.rtf", "word",
         [](const RecordingWriters::Call& c) {
             EXPECT_EQ(c.switches.documentWriter, 1);
             EXPECT_FALSE(c.programOptions.bSmartVectGr);
             EXPECT_TRUE(c.documentOptions.bImagesToBkgrnd);
             EXPECT_EQ(c.documentOptions.WordPageMargins[0], 0.0);
         }},
        {OutputKind::Excel, "x.xlsx", "sheet",
         [](const RecordingWriters::Call& c) { EXPECT_EQ(c.switches.spreadsheet, 1); }},
        {OutputKind::Html, "h.html", "html", [](const RecordingWriters::Call&) {}},
        {OutputKind::Images, "i.png", "images", [](const RecordingWriters::Call&) {}},
        {OutputKind::PowerPoint, "p.pptx", "layout",
         [](const RecordingWriters::Call& c) { EXPECT_EQ(c.switches.documentWriter, 1); }},
        {OutputKind::Publisher, "p.odg", "layout",
         [](const RecordingWriters::Call& c) { EXPECT_EQ(c.switches.documentWriter, 1); }},
        {OutputKind::Dxf, "d.dxf", "layout",
         [](const RecordingWriters::Call& c) {
             // A drawing is converted without links and patterns, and its OCR mode goes from the 1
             // set above to 3. The mode is changed in the document's options, but the lines
             // setting in the program's.
             EXPECT_TRUE(c.switches.dxf);
             EXPECT_FALSE(c.switches.detectLinks);
             EXPECT_EQ(c.switches.patterns, 0);
             EXPECT_EQ(c.documentOptions.OCR_mode, 3);
             EXPECT_TRUE(c.programOptions.bLinesToRTF);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        calls.clear();
        // Entry 2 is RTF, matching the "w.rtf" of the Word case and needing no LibreOffice. The
        // other kinds ignore it.
        commands->WordPanel()->FormatList().setCurrentIndex(2);
        if (c.kind == OutputKind::Dxf) {
            // The drawing asks for its options before the save path, so this answer must be first
            // in the queue.
            responder.Answer(QStringLiteral("convert")); // the drawing's options
        }
        responder.Answer(QString::fromStdString(Path(c.file).string()));
        // Closes the message that tells of the failure.
        responder.Answer(QStringLiteral("ok"));
        // The exception must not leave ConvertDocument: it is taken as the outcome, shown to the
        // user and turned into false.
        EXPECT_FALSE(commands->ConvertDocument(view->Doc(), c.kind));
        ASSERT_EQ(calls.size(), 1U);
        EXPECT_EQ(calls[0].writer, c.writer);
        // Nothing is selected in the document, so both of its pages are converted.
        EXPECT_EQ(calls[0].pages, (std::vector<std::int32_t>{1, 2}));
        c.during(calls[0]);
        EXPECT_NE(LastDialogText().find("the writer broke"), std::string::npos);
        EXPECT_TRUE(g_conversionOptions == before);
        EXPECT_TRUE(source.Document().options == documentBefore);
        EXPECT_EQ(g_bSpreadsheetConversion, switches.spreadsheet);
        EXPECT_EQ(g_bDocumentWriterConversion, switches.documentWriter);
        EXPECT_EQ(g_bDxfConversion, switches.dxf);
        EXPECT_EQ(g_bDetectLinks, switches.detectLinks);
        EXPECT_EQ(g_bShadingsAndPatterns, switches.patterns);
        // The marks of a running conversion must be cleared too; a document left busy would refuse
        // to close.
        EXPECT_FALSE(view->Doc().IsConverting());
        EXPECT_FALSE(commands->Converting());
    }
    // The globals outlive the test, so the values set at its start are replaced by the defaults
    // for the tests that follow.
    g_conversionOptions = ConversionOptions{};
}

TEST_F(ConvertTest, TheWordFormatFollowsThePanelWhateverTheSavedDefault) {
    C_PDF_View* view = OpenWords("words.pdf", 1);
    ASSERT_NE(view, nullptr);
    Record();
    const bool office = Testing::LibreOfficeAvailable();
    struct Case {
        int method;
        int format;
        std::int32_t savedDefault;
        const char* typed; // the name typed in the save dialog, without an extension
        const char* written;
        bool textMethod;
    };
    // Format 0 gives .docx, 1 gives .doc and 2 gives .rtf, and method 2 is the one that sets the
    // text method. The pairs a and b, and c and d, differ in the saved default alone, yet both of
    // each pair must get the same extension.
    const Case cases[] = {
        {0, 2, 1, "a", "a.rtf", false}, {0, 2, 0, "b", "b.rtf", false},
        {2, 2, 1, "c", "c.rtf", true},  {2, 2, 0, "d", "d.rtf", true},
        {1, 1, 1, "e", "e.doc", false}, {0, 0, 1, "f", "f.docx", false},
        {2, 0, 0, "g", "g.docx", true},
    };
    for (const Case& c : cases) {
        // The .doc and .docx cases are left out when LibreOffice is missing; the RTF cases run
        // everywhere.
        if (c.format != 2 && !office) {
            continue;
        }
        SCOPED_TRACE(c.written);
        calls.clear();
        g_conversionOptions.DefaultWordConversionFormat = c.savedDefault;
        commands->WordPanel()->MethodList().setCurrentIndex(c.method);
        commands->WordPanel()->FormatList().setCurrentIndex(c.format);
        // The name is typed without an extension, so the one in the recorded output must have been
        // added from the panel's format.
        responder.Answer(QString::fromStdString(Path(c.typed).string()));
        // True although no file appears, because the recording writer reports the output as done.
        EXPECT_TRUE(commands->ConvertDocument(view->Doc(), OutputKind::Word));
        ASSERT_EQ(calls.size(), 1U);
        EXPECT_EQ(calls[0].output.filename().string(), c.written);
        EXPECT_EQ(calls[0].textMethod, c.textMethod);
    }
    g_conversionOptions = ConversionOptions{};
}

TEST_F(ConvertTest, ADrawingAsksBeforeReplacingAFileAndAClosingDocumentWaits) {
    C_PDF_View* view = OpenWords("words.pdf", 1);
    ASSERT_NE(view, nullptr);
    RecordingWriters& writers = Record();
    const std::filesystem::path dxf = Path("old.dxf");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the conversion looks at the file.
    std::ofstream(dxf) << "keep";
    // The drawing's dialogs come in this order: options, save path, and the question about
    // replacing, which appears only because old.dxf exists.
    responder.Answer(QStringLiteral("convert"));
    responder.Answer(QString::fromStdString(dxf.string()));
    responder.Answer(QStringLiteral("no"));
    application->Frame()->SendCommand(Command::kConvertToDxf);
    // With "no" the writer is not reached at all, so the old file cannot have been touched.
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(LastDialogText().find("already exists"), std::string::npos) << LastDialogText();
    EXPECT_EQ(Testing::ReadTextFile(dxf), "keep");

    // Yes replaces; the tab asked to close during the conversion stays open.
    writers.during = [this] {
        // Runs inside the writer's call, while the document is marked as converting: the tab's
        // close is refused with a message instead of taking the document away under the writer.
        if (QMdiSubWindow* tab = Tabs().activeSubWindow()) {
            tab->close();
        }
    };
    responder.Answer(QStringLiteral("convert"));
    responder.Answer(QString::fromStdString(dxf.string()));
    responder.Answer(QStringLiteral("yes"));
    // Meant for the message that the document is being converted, shown by the refused close.
    responder.Answer(QStringLiteral("ok"));
    application->Frame()->SendCommand(Command::kConvertToDxf);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(TabCount(), 1);
    EXPECT_NE(LastDialogText().find("being converted"), std::string::npos) << LastDialogText();
    writers.during = nullptr;
    // The same close succeeds once the conversion is over, so the refusal was tied to the run and
    // did not stick. Settling lets the window's removal finish before the tabs are counted.
    Tabs().activeSubWindow()->close();
    Settle(20);
    EXPECT_EQ(TabCount(), 0);
}

TEST_F(ConvertTest, AWalkConvertsEachDocumentWithItsOwnSelectionAndOptions) {
    const std::filesystem::path first = Path("first.pdf");
    const std::filesystem::path second = Path("second.pdf");
    WriteWordsPdf(first, 3);
    WriteWordsPdf(second, 2);
    C_PDF_View* a = Open(first);
    ASSERT_NE(a, nullptr);
    // Gives the first document a selection and, below, an option that the second one lacks.
    // Anything carried over from one document to the other would show in the recorded calls.
    a->Doc().Selection().SelectWholePage(2, 3);
    ConversionOptions own = a->Doc().Options();
    own.bEuropNumbers = true;
    a->Doc().StoreOptions(own);
    C_PDF_View* b = Open(second);
    ASSERT_NE(b, nullptr);
    Settle(10);
    // The program's options follow the active document, now the second. This is checked first,
    // since otherwise the check after the walk would prove nothing.
    ASSERT_FALSE(g_conversionOptions.bEuropNumbers);
    Record();
    // One answer for the current-or-all prompt, then a save path for each document in the order
    // they were opened.
    ConvertTwice(Command::kConvertToExcel, {QStringLiteral("convertallopeneddocuments"),
                                            QString::fromStdString(Path("a.xlsx").string()),
                                            QString::fromStdString(Path("b.xlsx").string())});
    ASSERT_EQ(calls.size(), 2U) << LastDialogText();
    EXPECT_EQ(calls[0].pages, (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(calls[0].documentOptions.bEuropNumbers);
    // The second document has no selection, so both its pages are taken; the first one's choice of
    // page 2 does not reach it.
    EXPECT_EQ(calls[1].pages, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(calls[1].documentOptions.bEuropNumbers);
    // The active document's options are current again, and its selection untouched.
    EXPECT_FALSE(g_conversionOptions.bEuropNumbers);
    EXPECT_TRUE(b->Doc().Selection().Empty());

    // Closing the prompt converts nothing; "Convert Current Document" the active one.
    calls.clear();
    // The panel is already showing, so this single press goes straight to the prompt. No save path
    // is queued, because closing the prompt must end the command.
    responder.Answer(QStringLiteral("close"));
    application->Frame()->SendCommand(Command::kConvertToExcel);
    EXPECT_TRUE(calls.empty());
    responder.Answer(QStringLiteral("convertcurrentdocument"));
    responder.Answer(QString::fromStdString(Path("c.xlsx").string()));
    application->Frame()->SendCommand(Command::kConvertToExcel);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].output.filename(), "c.xlsx");
}

TEST_F(ConvertTest, PanelPagesAndRangesDecideWhatIsConverted) {
    C_PDF_View* view = OpenWords("words.pdf", 5);
    ASSERT_NE(view, nullptr);
    Record();
    // This first press only shows the panel; the conversion comes with the next press of the same
    // command.
    application->Frame()->SendCommand(Command::kConvertToHtml);
    C_ConversionPanel* panel = commands->Panel(kHtmlPanel);
    ASSERT_NE(panel, nullptr);
    auto* pagesChoice = panel->findChild<QComboBox*>(QStringLiteral("pagesChoice"));
    auto* pages = panel->findChild<QAbstractButton*>(QStringLiteral("pages"));
    auto* range = panel->findChild<QAbstractButton*>(QStringLiteral("pageRange"));
    auto* rangeEdit = panel->findChild<QLineEdit*>(QStringLiteral("rangeEdit"));
    ASSERT_TRUE(pagesChoice && pages && range && rangeEdit);
    // The list of page choices can be used only once the Pages button is chosen.
    EXPECT_FALSE(pagesChoice->isEnabled());
    pages->click();
    // Entry 2 takes the even pages, which are 2 and 4 in a document of five.
    pagesChoice->setCurrentIndex(2);
    EXPECT_EQ(view->Doc().Selection().Pages(), (std::vector<std::int32_t>{2, 4}));
    // Every panel shows the document's state.
    EXPECT_EQ(commands->Panel(kWordPanel)->Mode(), PageSelectionMode::Pages);
    range->click();
    rangeEdit->setText(QStringLiteral("3-4"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return ends the entry in the field as a user would; only after it is the selection compared
    // with the typed range.
    QCoreApplication::sendEvent(rangeEdit, &enter);
    EXPECT_EQ(view->Doc().Selection().Pages(), (std::vector<std::int32_t>{3, 4}));
    responder.Answer(QString::fromStdString(Path("r.html").string()));
    application->Frame()->SendCommand(Command::kConvertToHtml);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].pages, (std::vector<std::int32_t>{3, 4}));
    // A range naming no page converts nothing and says why.
    view->Doc().Selection().rangeText = "9-12";
    calls.clear();
    // A save path is queued although nothing will be written: the range is looked at only after
    // the output has been chosen. The "ok" then answers the message about the range.
    responder.Answer(QString::fromStdString(Path("s.html").string()));
    responder.Answer(QStringLiteral("ok"));
    application->Frame()->SendCommand(Command::kConvertToHtml);
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(LastDialogText().find("Invalid page range"), std::string::npos);
    // Select Page Range and Select All On Page replace the selection by whole pages.
    responder.Answer(QStringLiteral("2, 4-5"));
    application->Frame()->SendCommand(Command::kSelectPageRange);
    EXPECT_EQ(view->Doc().Selection().Pages(), (std::vector<std::int32_t>{2, 4, 5}));
    // Page 8 is outside the five pages, so the command shows a message and needs a second answer.
    // The earlier selection of 2, 4 and 5 is not kept: it ends up empty.
    responder.Answer(QStringLiteral("8"));
    responder.Answer(QStringLiteral("ok"));
    application->Frame()->SendCommand(Command::kSelectPageRange);
    EXPECT_TRUE(view->Doc().Selection().Empty());
    application->Frame()->SendCommand(Command::kSelectAllOnPage);
    EXPECT_EQ(view->Doc().Selection().Pages(), (std::vector<std::int32_t>{1}));
    application->Frame()->SendCommand(Command::kSelectAllPages);
    EXPECT_EQ(view->Doc().Selection().Pages(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    // A new drag on the page takes the panels back to "Selected Area".
    const QRectF area = view->CanvasRectOf(S_PageRect{60, 60, 300, 120});
    Drag(*view, area.topLeft(), area.bottomRight());
    EXPECT_EQ(panel->Mode(), PageSelectionMode::SelectedArea);
    // All five pages were selected just before; the drag replaces them with its own area on page 1
    // and does not add to them.
    EXPECT_EQ(view->Doc().Selection().Pages(), (std::vector<std::int32_t>{1}));
}

// Lets the engine's Word writer run, pressing Esc as soon as the first page is reported.
struct EscapeAfterFirstPage final : IConversionWriters {
    // Points at a variable of the test. The outcome returned to the commands has no count of
    // pages, so the engine's own result is passed out this way.
    S_LayoutWriterResult* result = nullptr;
    S_WriterOutcome WriteWord(IConversionSource& source,
                              const S_LayoutWriterRequest& request,
                              bool textMethod) override {
        // Stands between the writer and the progress dialog and passes every call on, so the
        // dialog works as usual and can notice the key.
        struct Spy final : IProgressSink {
            IProgressSink* inner = nullptr;
            bool pressed = false;
            void SetRange(std::int32_t low, std::int32_t high) override {
                inner->SetRange(low, high);
            }
            void SetPosition(std::int32_t position) override {
                // The step is passed on before the key is pressed, so Esc arrives after the first
                // page has been reported.
                inner->SetPosition(position);
                if (position > 0 && !pressed) {
                    pressed = true;
                    // Posted, not sent: the key waits in the event queue until events are next
                    // processed during the run, as a real key press would. Qt deletes a posted
                    // event, so it must be made with new. `pressed` limits it to one key.
                    QCoreApplication::postEvent(
                        QApplication::activeWindow() != nullptr
                            ? static_cast<QObject*>(QApplication::activeWindow())
                            : qApp,
                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                }
            }
            void SetText(std::u16string_view text) override { inner->SetText(text); }
            void Show() override { inner->Show(); }
        } spy;
        spy.inner = request.progress;
        // The request is constant, so a copy gets the spy as its progress while all other settings
        // stay as the commands chose them.
        S_LayoutWriterRequest watched = request;
        watched.progress = &spy;
        *result = RunWordWriter(source, watched, textMethod);
        // Always says cancelled; whether the engine really stopped is judged by the test from
        // `result`.
        return S_WriterOutcome{S_WriterOutcome::Status::Cancelled, {}, {}, {}};
    }
    // This and the remaining writers return an empty outcome; the test using this class converts
    // to Word only.
    S_WriterOutcome WriteLayout(IConversionSource&, const S_LayoutWriterRequest&) override {
        return {};
    }
    S_WriterOutcome WriteSpreadsheet(IConversionSource&, const S_SpreadsheetRequest&) override {
        return {};
    }
    S_WriterOutcome WriteHtml(IConversionSource&, const S_HtmlWriterRequest&) override {
        return {};
    }
    S_WriterOutcome WriteImages(IConversionSource&, const S_ImageExportRequest&) override {
        return {};
    }
    S_WriterOutcome WritePresentation(IConversionSource&, const S_OdpWriterRequest&) override {
        return {};
    }
    S_WriterOutcome
    WriteText(IConversionSource&, const std::filesystem::path&, IProgressSink&) override {
        return {};
    }
};

TEST_F(ConvertTest, EscStopsAConversionWithinOnePage) {
    C_PDF_View* view = OpenWords("long.pdf", 6);
    ASSERT_NE(view, nullptr);
    S_LayoutWriterResult result;
    auto writers = std::make_unique<EscapeAfterFirstPage>();
    writers->result = &result;
    commands->SetWriters(std::move(writers));
    commands->WordPanel()->FormatList().setCurrentIndex(2);
    responder.Answer(QString::fromStdString(Path("long.rtf").string()));
    responder.Answer(QStringLiteral("ok"));
    // A stopped run returns true, unlike a writer that throws, and the user is told that it was
    // stopped.
    EXPECT_TRUE(commands->ConvertDocument(view->Doc(), OutputKind::Word));
    EXPECT_EQ(result.status, S_LayoutWriterResult::Status::Cancelled) << result.message;
    // At least the page whose progress triggered the key is written, and at most one more may be
    // finished before the key is noticed. The document has six pages, so a run that ignored Esc
    // would be well above this.
    EXPECT_GE(result.pagesWritten, 1);
    EXPECT_LE(result.pagesWritten, 2);
    EXPECT_NE(LastDialogText().find("stopped"), std::string::npos);
}

// The drawing's options reach the writer: the same page in millimetres at scale 1 and in inches
// at scale 2 moved to (100, 50) gives extents that ezdxf finds scaled by 2 / 25.4 and moved.
TEST_F(ConvertTest, TheDrawingOptionsChangeTheDrawingAsEzdxfReadsIt) {
    C_PDF_View* view = OpenWords("words.pdf", 1);
    ASSERT_NE(view, nullptr);
    // Returns the lower left corner's x and y in entries 0 and 1 and the width and height in 2 and
    // 3. If the script prints nothing the values stay 0.
    const auto extents = [](const std::filesystem::path& dxf) {
        const Testing::ProgramRun run = Testing::RunProgram(
            {"python3", "-c",
             "import sys, ezdxf\n"
             "from ezdxf import bbox\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "b = bbox.extents(d.modelspace())\n"
             "print(repr(b.extmin.x), repr(b.extmin.y), repr(b.size.x), repr(b.size.y))\n",
             dxf.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::istringstream in(run.out);
        std::array<double, 4> values{};
        for (double& value : values) {
            in >> value;
        }
        return values;
    };
    const std::filesystem::path millimetres = Path("mm.dxf");
    responder.Answer(QStringLiteral("convert"));
    responder.Answer(QString::fromStdString(millimetres.string()));
    // No hook is set yet, so this drawing is made with the dialog's own starting values:
    // millimetres, scale 1, not moved.
    ASSERT_TRUE(commands->ConvertToDrawing(view->Doc())) << LastDialogText();
    // Called before the dialog is shown; the queued "convert" then accepts the values set here.
    commands->onDrawingOptions = [](ACAD_Select& options) {
        options.findChild<QRadioButton*>(QStringLiteral("ctl1229"))->setChecked(true);
        options.findChild<QLineEdit*>(QStringLiteral("ctl1915"))->setText(QStringLiteral("100"));
        options.findChild<QLineEdit*>(QStringLiteral("ctl1917"))->setText(QStringLiteral("50"));
        options.findChild<QLineEdit*>(QStringLiteral("ctl1918"))->setText(QStringLiteral("2"));
    };
    const std::filesystem::path inches = Path("inch.dxf");
    responder.Answer(QStringLiteral("convert"));
    responder.Answer(QString::fromStdString(inches.string()));
    ASSERT_TRUE(commands->ConvertToDrawing(view->Doc())) << LastDialogText();
    commands->onDrawingOptions = nullptr;
    const std::array<double, 4> a = extents(millimetres);
    const std::array<double, 4> b = extents(inches);
    // Guards the comparisons that follow: with an empty drawing, sizes of 0 would agree with each
    // other at any scale.
    ASSERT_GT(a[2], 10.0) << a[0] << " " << a[1] << " " << a[3]; // the lines of words, in mm
    // Dividing by 25.4 turns millimetres into inches and the scale doubles the result, about
    // 0.0787 in all: a width of 100 in the first drawing becomes about 7.87 in the second.
    const double factor = 2.0 / 25.4;
    EXPECT_NEAR(b[2], a[2] * factor, 0.01);
    EXPECT_NEAR(b[3], a[3] * factor, 0.01);
    // The insertion point is added after scaling and is not itself scaled: a left edge at 25.4 mm
    // would land at 100 + 2 = 102.
    EXPECT_NEAR(b[0], 100.0 + a[0] * factor, 0.01);
    EXPECT_NEAR(b[1], 50.0 + a[1] * factor, 0.01);
    // The units are kept for the next drawing.
    EXPECT_EQ(profile.Read(u"bAcadUnitsMM"), 0);
    // A DWG asked for is written as DXF, and the user is told.
    commands->onDrawingOptions = [](ACAD_Select& options) {
        options.findChild<QRadioButton*>(QStringLiteral("ctl1888"))->setChecked(true);
    };
    responder.Answer(QStringLiteral("convert"));
    responder.Answer(QString::fromStdString(Path("asked.dwg").string()));
    // For the message that the drawing was written as DXF. The file exists under the name
    // asked.dxf, so the extension typed by the user was replaced as well.
    responder.Answer(QStringLiteral("ok"));
    ASSERT_TRUE(commands->ConvertToDrawing(view->Doc())) << LastDialogText();
    commands->onDrawingOptions = nullptr;
    EXPECT_TRUE(std::filesystem::exists(Path("asked.dxf")));
    EXPECT_NE(LastDialogText().find("written as DXF (asked.dxf)"), std::string::npos)
        << LastDialogText();
    std::cout << "drawing extents mm " << a[2] << " x " << a[3] << ", inch x2 " << b[2] << " x "
              << b[3] << " at " << b[0] << ", " << b[1] << "\n";
}

// The Publisher panel's conversion mode reaches the writer: "Object" and "Standard" frame the
// page's text differently.
TEST_F(ConvertTest, ThePublisherModeChangesThePublicationsFrames) {
    const std::filesystem::path pdf = Path("table.pdf");
    Testing::WriteTablePdf(pdf, 1);
    C_PDF_View* view = Open(pdf);
    ASSERT_NE(view, nullptr);
    // Counts the frames and text boxes in the content.xml inside the ODG archive and returns the
    // two numbers as printed, so that two publications can be compared as strings.
    const auto frames = [](const std::filesystem::path& odg) {
        const Testing::ProgramRun run =
            Testing::RunProgram({"python3", "-c",
                                 "import sys, zipfile\n"
                                 "x = zipfile.ZipFile(sys.argv[1]).read('content.xml').decode()\n"
                                 "print(x.count('<draw:frame'), x.count('<draw:text-box'))\n",
                                 odg.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    };
    std::map<int, std::string> counts;
    for (const int mode : {0, 2}) {
        // The panel is shown first so that it exists and its list can be set; the conversion reads
        // the mode from that list.
        application->Frame()->SideBars().ShowSideBar(kPublisherPanel);
        auto* panel = dynamic_cast<CConv2PublisherDlgBar*>(commands->Panel(kPublisherPanel));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ModeList().count(), 3);
        EXPECT_EQ(panel->ModeList().itemText(2), QStringLiteral("Object"));
        // Only the mode differs between the two rounds: page, document and writer are the same, so
        // a difference in the counts comes from it.
        panel->ModeList().setCurrentIndex(mode);
        const std::filesystem::path odg =
            Path(std::string("mode").append(std::to_string(mode)).append(".odg"));
        responder.Answer(QString::fromStdString(odg.string()));
        ASSERT_TRUE(commands->ConvertDocument(view->Doc(), OutputKind::Publisher))
            << LastDialogText();
        counts[mode] = frames(odg);
    }
    std::cout << "publication frames and text boxes: Standard " << counts[0] << ", Object "
              << counts[2];
    // It is enough that the counts differ; which mode makes more frames is left open and only
    // printed.
    EXPECT_NE(counts[0], counts[2]);
    // The list's entries as the writer's modes.
    EXPECT_EQ(PublisherModeFor(0), 3);
    EXPECT_EQ(PublisherModeFor(1), 2);
    EXPECT_EQ(PublisherModeFor(2), 1);
    // The list runs against the writer's numbering: entries 0, 1 and 2 give modes 3, 2 and 1.
    // Index 3 lies past the list's three entries and gives 0.
    EXPECT_EQ(PublisherModeFor(3), 0);
}

} // namespace
} // namespace Vantrel::QST
