#pragma once

#include "app/shell/C_QST_Application.h"
#include "app/shell/testing/ShellTestProfile.h"
#include "platform/ui/ModalResponder.h"
#include "tests/fixtures/ImageCompare.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QMdiArea;

namespace Vantrel::QST {
class C_PDF_View;
}

namespace Vantrel::Testing {

// One outline entry of a test document: its title and its action's PDF text (a /Dest array
// with the page given as "PAGE<n>", or an /A dictionary).
struct OutlineFixture {
    std::string title;
    std::string destinationOrAction;
};

// A letter-size document of `pages` pages, page n showing "Page n" in Helvetica at the top and
// a filled box (72 72 200 100), with the outline entries given and, on page 1, the annotation
// dictionaries given (their "PAGE<n>" as above).
void WriteNumberedPdf(const std::filesystem::path& file,
                      int pages,
                      const std::vector<OutlineFixture>& outline = {},
                      const std::string& firstPageAnnotations = {});

// A TIFF of `frames` fax frames (Ghostscript's tiffg4), frame n printing "Frame n"; false when
// Ghostscript is missing or fails.
[[nodiscard]] bool WriteMultiFrameTiff(const std::filesystem::path& file, int frames);

// A Qt image as RGBA rows, for the image comparisons.
[[nodiscard]] RgbaImage RgbaOf(const QImage& image);

// The started viewer for a GUI test: a private profile, the offscreen platform, the
// application with its document windows installed, and the modal responder that answers its
// dialogs.
class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QST::C_PDF_View* Open(const std::filesystem::path& file);
    [[nodiscard]] QMdiArea& Tabs() const;
    [[nodiscard]] int TabCount() const;
    // Runs the event loop for a while (deferred messages, closes).
    static void Settle(int milliseconds = 50);
    // The last dialog's texts joined, for checking what a message said.
    [[nodiscard]] std::string LastDialogText() const;

    Ui::ModalResponder responder;
    ShellTestProfile profile;
    TempDir folder;
    std::unique_ptr<QST::C_QST_Application> application;
};

} // namespace Vantrel::Testing
