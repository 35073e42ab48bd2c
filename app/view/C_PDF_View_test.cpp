/*
 * Drives whole viewer windows through the shell fixture: a test writes a document into the
 * fixture's folder, opens it in a tab, sends keys, wheel steps, commands or typed texts, and reads
 * back the view's page, zoom and bitmap together with the footer. Drawing normally waits for a
 * paint, so the tests call EnsurePageDrawn before they look at the drawn page or its image, and
 * Settle where timers or tab closing must run first. Dialogs are answered by texts handed to the
 * responder before the action that opens them. Within a test the steps build on each other, since
 * they share one view and its current page and zoom.
 */
#include "app/view/C_PDF_View.h"

#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_GoToDialog.h"
#include "app/view/C_PDF_ZoomToDialog.h"
#include "app/view/ViewerDocuments.h"
#include "app/view/testing/ViewerFixture.h"
#include "sources/document/C_Document.h"
#include "tests/fixtures/LiveHeap.h"
#include "tests/fixtures/PdfBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <fstream>

namespace Vantrel::QST {
namespace {

using Testing::ViewerTest;

class PdfViewTest : public ViewerTest {
  protected:
    // The file name matters only when a test has more than one document in the folder, as the test
    // with damaged files does; the title and the tab come from the file opened here.
    C_PDF_View& OpenPages(int pages, const char* name = "pages.pdf") {
        const std::filesystem::path file = folder / name;
        Testing::WriteNumberedPdf(file, pages);
        C_PDF_View* view = Open(file);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    C_Drovel_FooterBar& Footer() const { return application->Frame()->Footer(); }
};

// The event goes straight to the canvas, where a real wheel turn over the page would arrive. The
// delta is the vertical angle in Qt's units, 120 for one notch: positive turns back, negative
// forwards.
void Wheel(C_PDF_View& view, int delta) {
    QWheelEvent event(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view.Canvas(), &event);
    EXPECT_TRUE(event.isAccepted());
}

TEST_F(PdfViewTest, KeysWheelAndScrollBarsTurnPagesAndTheFooterFollows) {
    C_PDF_View& view = OpenPages(5);
    ASSERT_EQ(view.PageCount(), 5);
    EXPECT_EQ(view.DrawnPage(), 1);
    EXPECT_EQ(Footer().CountLabel().text(), QStringLiteral("  / 5"));
    EXPECT_EQ(Footer().PageBox().text(), QStringLiteral("1"));
    EXPECT_TRUE(Footer().PageBox().isEnabled());
    // Fit page: the page fits, so every step is a page.
    ASSERT_FALSE(view.Scroll().pageTaller);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::int32_t page;
    };
    // The rows run in order on one view, so the expected page depends on the row before: "Down"
    // reaches 3 because PgDn left page 2. Moves past either end stay on the end page. The dragged
    // bar shows the scale of the scroll position: a page takes 21 positions, so 84 is four pages
    // passed, which is page 5.
    const Step steps[] = {
        {"PgDn", [&] { QTest::keyClick(&view, Qt::Key_PageDown); }, 2},
        {"Down", [&] { QTest::keyClick(&view, Qt::Key_Down); }, 3},
        {"End", [&] { QTest::keyClick(&view, Qt::Key_End); }, 5},
        {"PgDn at the end", [&] { QTest::keyClick(&view, Qt::Key_PageDown); }, 5},
        {"wheel back", [&] { Wheel(view, 120); }, 4},
        {"wheel forward, a large delta is one step", [&] { Wheel(view, -360); }, 5},
        {"Home", [&] { QTest::keyClick(&view, Qt::Key_Home); }, 1},
        {"Home on page 1", [&] { QTest::keyClick(&view, Qt::Key_Home); }, 1},
        {"bar page step",
         [&] { view.VerticalBar().triggerAction(QAbstractSlider::SliderPageStepAdd); }, 2},
        {"bar dragged", [&] { view.VerticalBar().setValue(84); }, 5},
        {"Ctrl+Left", [&] { QTest::keyClick(&view, Qt::Key_Left, Qt::ControlModifier); }, 4},
        {"first page command", [&] { application->Frame()->SendCommand(Command::kFirstPage); }, 1},
        {"previous on page 1", [&] { application->Frame()->SendCommand(Command::kPreviousPage); },
         1},
        {"last page command", [&] { application->Frame()->SendCommand(Command::kLastPage); }, 5},
        {"next on the last page", [&] { application->Frame()->SendCommand(Command::kNextPage); },
         5},
    };
    for (const Step& step : steps) {
        step.act();
        // A move changes the scroll position at once but the bitmap only at the next drawing, so
        // without this call DrawnPage would still give the page before. The assertion stops the
        // test here because the later rows start from this one.
        ASSERT_TRUE(view.EnsurePageDrawn()) << step.what;
        EXPECT_EQ(view.ShownPage(), step.page) << step.what;
        EXPECT_EQ(view.DrawnPage(), step.page) << step.what;
        EXPECT_EQ(view.VerticalBar().value(), view.Scroll().scrollPos) << step.what;
        EXPECT_EQ(Footer().PageBox().text(), QString::number(step.page)) << step.what;
    }

    // The page box: a page in range jumps there, anything else is put back.
    struct Typed {
        const char* text;
        std::int32_t page;
    };
    // The steps above end on page 5 of 5. "3" jumps; "9" and "0" lie outside 1 to 5, so the view
    // stays on 3 and the box shows 3 again; "2" proves that the box still works after a refusal.
    for (const Typed typed : {Typed{"3", 3}, Typed{"9", 3}, Typed{"0", 3}, Typed{"2", 2}}) {
        Footer().PageBox().setText(QString::fromLatin1(typed.text));
        QTest::keyClick(&Footer().PageBox(), Qt::Key_Return);
        EXPECT_EQ(view.ShownPage(), typed.page) << typed.text;
        EXPECT_EQ(Footer().PageBox().text(), QString::number(typed.page)) << typed.text;
    }
}

TEST_F(PdfViewTest, ZoomStepsTextsAndTheTallerPagesPositions) {
    C_PDF_View& view = OpenPages(3);
    // The fitted zoom depends on the window's size, so it is read here and no fixed number is
    // expected. The step after it is compared exactly, because the expected value comes from
    // NextZoomIn with the same starting factor.
    const double fitted = view.Zoom().factor;
    EXPECT_EQ(view.Zoom().mode, ZoomMode::FitPage);
    EXPECT_EQ(Footer().ZoomBox().currentText(), QStringLiteral("Fit Page"));

    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_TRUE(view.EnsurePageDrawn());
    EXPECT_EQ(view.Zoom().mode, ZoomMode::Custom);
    EXPECT_EQ(view.Zoom().factor, *NextZoomIn(fitted));

    struct ZoomCase {
        const char16_t* text;
        ZoomMode mode;
        double factor; // 0: a fit mode, the window decides
        const char* shown;
    };
    // A number is read as a percentage with or without its sign, and mode names match whatever
    // their case or spaces. The footer cuts to two decimals and does not round: 66.666 shows as
    // 66.66. A text that is neither ends at the lowest zoom, 5 %, which the checks after the loop
    // rely on, so that row must stay last.
    const ZoomCase cases[] = {
        {u"200%", ZoomMode::Custom, 2.0, "200%"},
        {u"150", ZoomMode::Custom, 1.5, "150%"},
        {u"66.666%", ZoomMode::Custom, 0.6666, "66.66%"},
        {u"fitwidth", ZoomMode::FitWidth, 0, "Fit Width"},
        {u"Actual Size", ZoomMode::ActualSize, 1.0, "Actual Size"},
        {u"nonsense", ZoomMode::Custom, 0.05, "5%"},
    };
    // The bitmap's width is checked against the view's own factor because the fit row has no fixed
    // one. A letter page is 612 / 72 * 96 = 816 pixels wide at zoom 1, so 200 % gives 1632; the
    // tolerance of 2 takes up rounding to whole pixels.
    for (const ZoomCase& c : cases) {
        view.SetZoomFromText(c.text);
        ASSERT_TRUE(view.EnsurePageDrawn()) << c.shown;
        EXPECT_EQ(view.Zoom().mode, c.mode) << c.shown;
        if (c.factor > 0) {
            EXPECT_NEAR(view.Zoom().factor, c.factor, 1e-9) << c.shown;
        }
        EXPECT_EQ(Footer().ZoomBox().currentText().toStdString(), c.shown);
        // The bitmap is the page at the zoom: 612 x 792 points at 96 dpi.
        EXPECT_NEAR(view.PageImage().width(), 816 * view.Zoom().factor, 2.0) << c.shown;
    }
    // At 5 % Zoom Out has nothing left; the command is disabled.
    EXPECT_FALSE(application->Frame()->Router().Query(Command::kZoomOut).Enabled());
    // From 5 % the next step up is 12.5 %. The value 0.125 is exact in binary, so it can be
    // compared without a tolerance.
    application->Frame()->SendCommand(Command::kZoomIn);
    EXPECT_EQ(view.Zoom().factor, 0.125);

    // A page taller than the window: Page Down pans to the page's bottom, then the next page.
    view.SetZoomFromText(u"300");
    ASSERT_TRUE(view.EnsurePageDrawn());
    ASSERT_TRUE(view.Scroll().pageTaller);
    ASSERT_TRUE(view.Scroll().pageWider);
    // isVisibleTo asks whether the bar would show if the view did, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(view.HorizontalBar().isVisibleTo(&view));
    QTest::keyClick(&view, Qt::Key_PageDown);
    // Position 20 is the bottom of page 1 and 21 the top of page 2, so the first press pans within
    // the page and only the second turns it.
    EXPECT_EQ(view.Scroll().scrollPos, 20);
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.Scroll().scrollPos, 21);
    QTest::keyClick(&view, Qt::Key_Right);
    // The horizontal position rests at 10 when the page is centred, so one step to the right gives
    // 11.
    EXPECT_EQ(view.Scroll().hScrollPos, 11);
    // Fit page again: the horizontal bar goes and the position is centred.
    application->Frame()->SendCommand(Command::kFitPage);
    ASSERT_TRUE(view.EnsurePageDrawn());
    EXPECT_FALSE(view.HorizontalBar().isVisibleTo(&view));
    EXPECT_EQ(view.Scroll().hScrollPos, 10);

    // A quarter turn exchanges the shown sides; the bitmap keeps the page's own.
    const int width = view.PageImage().width();
    application->Frame()->SendCommand(Command::kRotateClockwise);
    ASSERT_TRUE(view.EnsurePageDrawn());
    EXPECT_EQ(view.Rotation(), 90);
    // The page's long side now runs across, fitted to the window.
    EXPECT_NE(view.PageImage().width(), width);
    // The bitmap is stored unturned, so after the quarter turn its height lies across the canvas
    // and its width runs down it. That is why each side is compared with the opposite side of the
    // canvas.
    EXPECT_LE(view.PageImage().height(), view.Canvas().width() - 14);
    EXPECT_LE(view.PageImage().width(), view.Canvas().height() - 14);
}

TEST_F(PdfViewTest, GoToPageAcceptsOnlyPagesOfTheDocument) {
    C_PDF_View& view = OpenPages(12);
    // The answer has to be waiting before the command is sent, because the dialog runs inside the
    // command and would otherwise find none.
    responder.Answer(QStringLiteral("12"));
    application->Frame()->SendCommand(Command::kGoToPage);
    EXPECT_EQ(view.ShownPage(), 12);
    responder.Answer(QStringLiteral("cancel"));
    application->Frame()->SendCommand(Command::kGoToPage);
    EXPECT_EQ(view.ShownPage(), 12);

    struct Typed {
        const char* text;
        bool accepted;
    };
    for (const Typed typed : {Typed{"12", true}, Typed{"1", true}, Typed{"13", false},
                              Typed{"0", false}, Typed{"-1", false}, Typed{"abc", false}}) {
        // The dialog is built directly with a count of 12, so its own check of the number is
        // tested apart from the view's jump. Both limits, 1 and 12, are accepted and their
        // neighbours 0 and 13 refused.
        C_PDF_GoToDialog dialog(nullptr, 12);
        auto* count = dialog.findChild<QLabel*>(QStringLiteral("ctl1002"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), QStringLiteral(" of 12"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("ctl1001"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("1"));
        edit->setText(QString::fromLatin1(typed.text));
        // Counting the dialogs seen so far lets the check below tell a new error box from one left
        // by an earlier row. An answer is queued only for refused texts, since only they bring up
        // the box, from within accept().
        const std::size_t seen = responder.Seen().size();
        if (!typed.accepted) {
            responder.Answer(QStringLiteral("ok")); // the error box
        }
        dialog.accept();
        // A refused text leaves the dialog unaccepted and its page number 0, a value no page has,
        // so a caller can tell it from a jump. Rejecting the dialog afterwards keeps the 0.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, typed.accepted) << typed.text;
        EXPECT_EQ(dialog.PageNumber(), typed.accepted ? std::atoi(typed.text) : 0) << typed.text;
        if (!typed.accepted) {
            ASSERT_GT(responder.Seen().size(), seen) << typed.text;
            EXPECT_NE(LastDialogText().find("Invalid Page Number"), std::string::npos);
            dialog.reject();
            EXPECT_EQ(dialog.PageNumber(), 0);
        }
    }
}

TEST_F(PdfViewTest, ZoomToHandsTheChosenOrTypedTextToTheView) {
    C_PDF_View& view = OpenPages(3);
    {
        C_PDF_ZoomToDialog dialog(nullptr);
        const QComboBox& choices = dialog.Choices();
        // The list holds 13 percentages at 0 to 12, from 400% to 5%, followed by the three mode
        // names at 13 to 15.
        ASSERT_EQ(choices.count(), 16);
        EXPECT_EQ(choices.itemText(0), QStringLiteral("400%"));
        EXPECT_EQ(choices.itemText(12), QStringLiteral("5%"));
        EXPECT_EQ(choices.itemText(13), QStringLiteral("Actual Size"));
        EXPECT_EQ(choices.itemText(15), QStringLiteral("Fit Width"));
        // It opens on Fit Page; OK without a change gives that name.
        EXPECT_EQ(choices.currentText(), QStringLiteral("Fit Page"));
        dialog.accept();
        EXPECT_EQ(dialog.Result(), u"Fit Page");
    }
    // A typed text is handed over as typed; the view reads it.
    responder.Answer(QStringLiteral("80%"));
    application->Frame()->SendCommand(Command::kZoomTo);
    ASSERT_TRUE(view.EnsurePageDrawn());
    EXPECT_EQ(view.Zoom().mode, ZoomMode::Custom);
    EXPECT_NEAR(view.Zoom().factor, 0.8, 1e-9);
    // The dialog opens on Fit Page and not on the zoom in use, so a plain OK at 80 % changes the
    // view to Fit Page.
    responder.Answer(QStringLiteral("ok"));
    application->Frame()->SendCommand(Command::kZoomTo);
    EXPECT_EQ(view.Zoom().mode, ZoomMode::FitPage);
    // Cancel leaves the zoom as it was.
    view.SetZoomFromText(u"150");
    responder.Answer(QStringLiteral("cancel"));
    application->Frame()->SendCommand(Command::kZoomTo);
    EXPECT_NEAR(view.Zoom().factor, 1.5, 1e-9);
}

// A document of `pages` letter pages, page n showing "Page n" over `strokes` short lines, so
// that each page's parsed content is large beside the view's own memory.
std::filesystem::path WriteHeavyPdf(const std::filesystem::path& file, int pages, int strokes) {
    std::vector<std::string> contents;
    for (int n = 1; n <= pages; ++n) {
        std::string content = "0.5 w\n";
        for (int i = 0; i < strokes; ++i) {
            // The remainders keep the strokes on the page and clear of the text: x runs from 40 to
            // 559 and y from 60 to 659, and a stroke adds 9 and 4, below the text's baseline at
            // 700. The term with n shifts the pattern so that neighbouring pages differ. On page 1
            // the first stroke goes from (51, 60) to (60, 64).
            const int x = 40 + (i * 37 + n * 11) % 520;
            const int y = 60 + (i * 53) % 600;
            content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 9) +
                       " " + std::to_string(y + 4) + " l S\n";
        }
        content += "BT /F1 36 Tf 72 700 Td (Page " + std::to_string(n) + ") Tj ET";
        contents.push_back(std::move(content));
    }
    Testing::PdfBuilder::ContentPages(contents).WriteTo(file);
    return file;
}

TEST_F(PdfViewTest, PagingKeepsTwoBitmapsAndAFewPagesWhateverTheLength) {
    C_PDF_View* opened = Open(WriteHeavyPdf(folder / "heavy.pdf", 40, 1500));
    ASSERT_NE(opened, nullptr);
    C_PDF_View& view = *opened;
    ASSERT_TRUE(view.EnsurePageDrawn());
    // Four bytes a pixel. The pages share one size and the zoom stays the same, so this figure
    // serves for the bitmap drawn ahead too.
    const auto onePage =
        static_cast<std::size_t>(view.PageImage().width() * view.PageImage().height() * 4);
    ASSERT_GT(onePage, 0u);
    // PageImage looks into the drawing surface itself, so only a deep copy keeps page 1's pixels
    // for the comparison at the end of the test.
    const QImage firstPage = view.PageImage().copy();
    // Idle time: the next page is drawn ahead.
    Settle(20);
    EXPECT_EQ(view.PageCache().AheadBytes(), onePage);

    // Page Down with idle time between the presses, as a reader turns pages.
    std::size_t heapAtPage8 = 0;
    for (int page = 2; page <= 40; ++page) {
        QTest::keyClick(&view, Qt::Key_PageDown);
        ASSERT_TRUE(view.EnsurePageDrawn()) << page;
        ASSERT_EQ(view.DrawnPage(), page);
        Settle(5);
        // The shown page and the one drawn ahead, no more; the document holds a few pages.
        ASSERT_LE(view.PageBitmapBytes(), 2 * onePage) << page;
        ASSERT_LE(view.PageCache().HeldPages().size(), C_ViewPageCache::kHeldPages) << page;
        // The measure starts at page 8, not page 1, so that what fills up during the first turns,
        // such as the list of held pages, is in both readings and does not count as growth.
        if (page == 8) {
            heapAtPage8 = Testing::LiveHeapBytes();
        }
    }
    // At the end nothing is drawn ahead; the memory held did not grow with the pages passed
    // (each page's parsed content is about a megabyte here: thirty of them would show).
    EXPECT_EQ(view.PageCache().AheadBytes(), 0u);
    const std::size_t heapAtEnd = Testing::LiveHeapBytes();
    // Between the readings 40 - 8 = 32 more pages are shown. At about a megabyte each they would
    // add some 32 MB if they were kept, far above the 6 MiB allowed here for ordinary variation.
    EXPECT_LT(heapAtEnd, heapAtPage8 + (std::size_t{6} << 20))
        << "page 8: " << heapAtPage8 << " bytes, page 40: " << heapAtEnd;

    // Turning back: the previous page comes drawn ahead; page 1, released long ago, is read and
    // drawn anew to the same pixels.
    QTest::keyClick(&view, Qt::Key_PageUp);
    ASSERT_TRUE(view.EnsurePageDrawn());
    Settle(20);
    // Page Up from 40 shows 39 and reverses the direction, so the page drawn ahead is now 38.
    EXPECT_EQ(view.PageCache().AheadBytes(), onePage);
    QTest::keyClick(&view, Qt::Key_Home);
    ASSERT_TRUE(view.EnsurePageDrawn());
    ASSERT_EQ(view.DrawnPage(), 1);
    EXPECT_LE(view.PageBitmapBytes(), 2 * onePage);
    // Home jumps past page 38, the one drawn ahead, so page 1 has to be drawn on demand. QImage's
    // comparison goes by content, so separate buffers with the same pixels are equal.
    EXPECT_TRUE(view.PageImage() == firstPage);
}

TEST_F(PdfViewTest, AHugePageIsShownAtABoundedZoom) {
    // 200 x 200 inches: at 400 % the bitmap would be 76800 pixels a side.
    const std::filesystem::path file = folder / "huge.pdf";
    Testing::PdfBuilder pdf = Testing::PdfBuilder::OnePageContent("0 0 1 rg 0 0 7200 7200 re f");
    // Object 3 is the page itself; replacing it changes the page's box and leaves the content in
    // object 4 as built.
    pdf.SetObject(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 14400] /Contents 4 0 R "
                     "/Resources << /Font << /F1 5 0 R >> >> >>");
    pdf.WriteTo(file);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    view->SetZoomFromText(u"400");
    ASSERT_TRUE(view->EnsurePageDrawn());
    EXPECT_LE(view->PageImage().width(), C_PDF_View::kMaxBitmapSide);
    EXPECT_LE(static_cast<std::int64_t>(view->PageImage().width()) * view->PageImage().height(),
              C_PDF_View::kMaxBitmapPixels);
    // For a square page the pixel count is the tighter bound: 48 * 1048576 pixels allow about 7094
    // a side, less than 16384. The page is 19200 pixels a side at zoom 1, so the zoom comes down
    // to about 0.37. The view reports this lowered factor, not the 400 % asked for.
    EXPECT_LT(view->Zoom().factor, 4.0);
}

TEST_F(PdfViewTest, ACapitalisedThreeFrameTiffShowsEveryFrame) {
    const std::filesystem::path file = folder / "SCAN.TIF";
    // The TIFF comes from an external program, so a machine without it skips the test and does not
    // fail it.
    if (!Testing::WriteMultiFrameTiff(file, 3)) {
        GTEST_SKIP() << "Ghostscript cannot write the TIFF";
    }
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Doc().IsImageDocument());
    EXPECT_EQ(view->PageCount(), 3);
    EXPECT_EQ(Footer().CountLabel().text(), QStringLiteral("  / 3"));
    QTest::keyClick(view, Qt::Key_End);
    ASSERT_TRUE(view->EnsurePageDrawn());
    EXPECT_EQ(view->DrawnPage(), 3);
    EXPECT_FALSE(view->PageImage().isNull());
    // No snapshots for an image.
    EXPECT_EQ(view->Doc().Snapshots(), nullptr);
}

TEST_F(PdfViewTest, AHostileDocumentFailsInItsOwnTabOnly) {
    C_PDF_View& good = OpenPages(3, "good.pdf");
    ASSERT_EQ(TabCount(), 1);

    struct Hostile {
        const char* name;
        std::string bytes;
        bool opens; // a tab is made first, and closed when its page cannot be drawn
    };
    // A page whose boxes are zero-sized, and files no reader takes.
    Testing::PdfBuilder zero = Testing::PdfBuilder::OnePageText("flat");
    zero.SetObject(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 0 0] /Contents 4 0 R "
                      "/Resources << /Font << /F1 5 0 R >> >> >>");
    const std::vector<std::uint8_t> zeroBytes = zero.Build();
    // The last row must stay last, because the check after the loop reads the text of the latest
    // dialog and expects the message for a file type that cannot be opened.
    const Hostile hostile[] = {
        {"zero.pdf", std::string(zeroBytes.begin(), zeroBytes.end()), true},
        {"garbage.pdf", std::string(4096, '\x7f'), false},
        {"truncated.pdf", "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R", false},
        {"notes.txt", "just some text\n", false},
    };
    for (const Hostile& file : hostile) {
        SCOPED_TRACE(file.name);
        const std::filesystem::path path = folder / file.name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the whole file is on disk before it is opened.
        std::ofstream(path, std::ios::binary) << file.bytes;
        const std::size_t seen = responder.Seen().size();
        responder.Answer(QStringLiteral("ok"));
        C_PDF_View* view = QST::OpenViewerFile(path);
        // A file refused at opening gives no view. For the zero-sized page the view exists, and
        // drawing it brings on the failure that closes its tab, so the pointer must not be used
        // once Settle has run.
        if (view != nullptr) {
            view->EnsurePageDrawn();
        }
        Settle(100);
        // Its message was shown and its tab is gone; the good document still draws.
        EXPECT_GT(responder.Seen().size(), seen);
        EXPECT_EQ(TabCount(), 1);
        Tabs().setActiveSubWindow(Tabs().subWindowList().front());
        // Turning away and back makes the good view draw a different page each time; asking for
        // page 1 while it was already drawn would prove nothing.
        QTest::keyClick(&good, Qt::Key_PageDown);
        ASSERT_TRUE(good.EnsurePageDrawn());
        QTest::keyClick(&good, Qt::Key_Home);
        ASSERT_TRUE(good.EnsurePageDrawn());
        EXPECT_EQ(good.DrawnPage(), 1);
    }
    EXPECT_NE(LastDialogText().find("cannot open files of this"), std::string::npos)
        << LastDialogText();
}

TEST_F(PdfViewTest, DroppedFilesOpenInTabsAndTheWindowMenuSwitchesThem) {
    const std::filesystem::path first = folder / "first.pdf";
    const std::filesystem::path second = folder / "second.pdf";
    Testing::WriteNumberedPdf(first, 2);
    Testing::WriteNumberedPdf(second, 4);
    // The drag and drop events only point to this data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first.string())),
                  QUrl::fromLocalFile(QString::fromStdString(second.string()))});
    C_QST_Frame& frame = *application->Frame();
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &drop);
    Settle(100);
    ASSERT_EQ(TabCount(), 2);
    auto* active = dynamic_cast<C_PDF_View*>(frame.ActiveView());
    ASSERT_NE(active, nullptr);
    // The files open in the order dropped and the last one ends up active: 4 pages means
    // second.pdf, and the footer must follow it.
    EXPECT_EQ(active->PageCount(), 4);
    EXPECT_EQ(Footer().CountLabel().text(), QStringLiteral("  / 4"));

    // The command's offset from kFirstDocumentWindow is the tab's position from 0, so the bare
    // command picks first.pdf. With two tabs, an offset of 5 names none and the active view stays
    // the same object.
    frame.SendCommand(Command::kFirstDocumentWindow);
    active = dynamic_cast<C_PDF_View*>(frame.ActiveView());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Doc().Title(), QStringLiteral("first.pdf"));
    EXPECT_EQ(Footer().CountLabel().text(), QStringLiteral("  / 2"));
    // A position beyond the list does nothing.
    frame.SendCommand(Command::kFirstDocumentWindow + 5);
    EXPECT_EQ(dynamic_cast<C_PDF_View*>(frame.ActiveView()), active);

    // Closing every tab empties the footer and disables its boxes.
    Tabs().closeAllSubWindows();
    Settle(50);
    EXPECT_EQ(TabCount(), 0);
    EXPECT_EQ(Footer().CountLabel().text(), QStringLiteral("  / "));
    EXPECT_FALSE(Footer().PageBox().isEnabled());
}

} // namespace
} // namespace Vantrel::QST
