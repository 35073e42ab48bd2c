/*
 * Checks the progress dialog's repainting, text, colours and cancel polling on a real widget. The
 * fixture shows a new dialog for each test, and no event loop runs: key events are posted to the
 * queue and delivered by the polls themselves. The last test connects the dialog to the writers'
 * request types and cancels through the function stored there.
 */
#include "app/shell/C_Conversion_ProgressDialog.h"

#include "app/shell/CTextProgressCtrl.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "writers/document/S_LayoutWriterRequest.h"
#include "writers/sheet/C_SpreadsheetSession.h"
#include "writers/sheet/S_HtmlWriterRequest.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

class CConversionProgressDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Qt application has to exist before the first widget is constructed. The dialog is
        // then shown because Qt does not paint a hidden widget, which would leave the paint counts
        // unchanged.
        Testing::EnsureQtApplication();
        dialog = std::make_unique<C_Conversion_ProgressDialog>();
        dialog->Show();
    }
    std::unique_ptr<C_Conversion_ProgressDialog> dialog;
};

TEST_F(CConversionProgressDialogTest, RepaintsAtOnceAndOnlyWhenTheBarMoves) {
    CTextProgressCtrl& bar = dialog->Bar();
    bar.resize(300, bar.height());
    dialog->SetRange(0, 400);
    // Taken after the resize and the range change, so the difference counts only what the
    // positions cause.
    const int before = bar.PaintCount();
    for (int position = 0; position <= 400; ++position) {
        dialog->SetPosition(position);
    }
    const int redraws = bar.PaintCount() - before;
    // The 401 positions spread over 300 pixels, about 0.75 pixel a step, so roughly every fourth
    // step keeps the same extent. Extents 0 to 300 give at most 301 redraws; the lower bound
    // leaves a little slack.
    EXPECT_GE(redraws, 290);
    EXPECT_LE(redraws, 301);
    EXPECT_EQ(bar.ShownText(), "Powered by Quillstone - 100%");
    // Setting the range draws nothing; a position that keeps the pixel extent neither.
    const int painted = bar.PaintCount();
    dialog->SetRange(0, 1000000);
    dialog->SetPosition(1);
    dialog->SetPosition(2);
    // One pixel now stands for about 3333 positions, so 1 and 2 share an extent. The single
    // repaint allowed is for the fall from the full bar.
    EXPECT_LE(bar.PaintCount() - painted, 1);
}

TEST_F(CConversionProgressDialogTest, TextsAndColours) {
    CTextProgressCtrl& bar = dialog->Bar();
    dialog->SetRange(0, 4);
    dialog->SetPosition(1);
    EXPECT_EQ(bar.ShownText(), "Powered by Quillstone - 25%");
    dialog->SetText(u"Performing OCR");
    EXPECT_EQ(bar.ShownText(), "Performing OCR - 25%");
    // The bar's own text replaces prefix and percentage together; setting it empty brings both
    // back, with the prefix given through the dialog.
    bar.SetText("Page 2");
    EXPECT_EQ(bar.ShownText(), "Page 2");
    bar.SetText("");
    EXPECT_EQ(bar.ShownText(), "Performing OCR - 25%");
    EXPECT_EQ(bar.GetRange(true), 0);
    EXPECT_EQ(bar.GetRange(false), 4);
    // Positions are kept unclamped; an empty range shows nothing.
    EXPECT_EQ(bar.SetPos(9), 1);
    // SetPos returned the position it replaced, 1, and 9 is kept although the range ends at 4.
    EXPECT_EQ(bar.GetPos(), 9);
    bar.SetRange(5, 5);
    EXPECT_EQ(bar.ShownText(), "");

    // The filled half in the bar colour, the rest in the background colour.
    bar.SetRange(0, 2);
    // Without text, no glyph can cover the sampled pixels. Position 1 of 2 fills half, so a pixel
    // near each end is enough to tell the colours apart.
    bar.SetShowText(false);
    bar.SetBarColour(QColor(200, 0, 0));
    bar.SetBackColour(QColor(0, 0, 200));
    bar.SetPos(1);
    const QImage pixels = bar.grab().toImage();
    EXPECT_EQ(pixels.pixelColor(2, pixels.height() / 2), QColor(200, 0, 0));
    EXPECT_EQ(pixels.pixelColor(pixels.width() - 3, pixels.height() / 2), QColor(0, 0, 200));
    // A vertical bar fills from the bottom up, so the bar colour is expected near the lower edge.
    bar.SetVertical(true);
    const QImage vertical = bar.grab().toImage();
    EXPECT_EQ(vertical.pixelColor(2, vertical.height() - 2), QColor(200, 0, 0));
    EXPECT_EQ(vertical.pixelColor(2, 1), QColor(0, 0, 200));
}

TEST_F(CConversionProgressDialogTest, EscapeTypedDuringAUnitStopsAfterIt) {
    EXPECT_FALSE(dialog->CancelRequested());
    // Other keys typed during the work are taken off the queue and lost.
    QApplication::postEvent(dialog.get(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(dialog->CancelRequested());
    QApplication::postEvent(dialog.get(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(dialog->CancelRequested());
    EXPECT_FALSE(dialog->CancelRequested()) << "each Esc stops once";
    EXPECT_TRUE(dialog->isVisible()) << "Esc is not the dialog's own: it stays until destroyed";
}

TEST_F(CConversionProgressDialogTest, WritersGetItAsSinkAndCancelTest) {
    S_LayoutWriterRequest layout;
    ConnectProgress(layout, *dialog);
    EXPECT_EQ(layout.progress, dialog.get());
    ASSERT_TRUE(layout.cancelRequested);
    S_SpreadsheetRequest sheet;
    ConnectProgress(sheet, *dialog);
    EXPECT_EQ(sheet.progress, dialog.get());
    ASSERT_TRUE(sheet.cancelRequested);
    QApplication::postEvent(dialog.get(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // The stored function calls back into the dialog, so this call itself runs the queue and meets
    // the posted Esc. It must not outlive the dialog.
    EXPECT_TRUE(sheet.cancelRequested());
    // The HTML writer shows progress and cannot be stopped.
    S_HtmlWriterRequest html;
    // ConnectProgress sets the cancel test only where the request type accepts one, decided at
    // compile time, so this call also checks that such a request compiles.
    ConnectProgress(html, *dialog);
    EXPECT_EQ(html.progress, dialog.get());
}

} // namespace
} // namespace Vantrel::QST
