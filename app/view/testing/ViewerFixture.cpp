/*
 * Makes test documents and runs the viewer for GUI tests. WriteNumberedPdf assembles a PDF object
 * by object, reserving numbers for objects that must be referenced before their content is known.
 * ViewerTest starts the application in SetUp, opens files through the same function as the viewer,
 * and shuts down in TearDown. Settle runs the event loop between steps so that deferred work
 * happens before a test looks at the result.
 */
#include "app/view/testing/ViewerFixture.h"

#include "app/shell/C_QST_Frame.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/ScanImages.h"

#include <QEventLoop>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <fstream>

namespace Vantrel::Testing {

RgbaImage RgbaOf(const QImage& image) {
    const QImage converted = image.convertToFormat(QImage::Format_RGBA8888);
    RgbaImage out;
    out.width = converted.width();
    out.height = converted.height();
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // Rows are copied one at a time through constScanLine, so the output is tightly packed
        // whatever the image's line stride.
        const uchar* row = converted.constScanLine(y);
        std::copy(row, row + out.width * 4,
                  out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * out.width * 4);
    }
    return out;
}

namespace {

// "PAGE<n>" in a fixture's text becomes the reference of page n's object.
std::string WithPageReferences(std::string text, const std::vector<int>& pageObjects) {
    // Runs from the highest page down, because "PAGE1" is also the start of "PAGE12": replacing it
    // first would leave a reference with a stray "2" behind it.
    for (std::size_t i = pageObjects.size(); i > 0; --i) {
        const std::string mark = "PAGE" + std::to_string(i);
        const std::string reference = std::to_string(pageObjects[i - 1]) + " 0 R";
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), reference);
        }
    }
    return text;
}

} // namespace

void WriteNumberedPdf(const std::filesystem::path& file,
                      int pages,
                      const std::vector<OutlineFixture>& outline,
                      const std::string& firstPageAnnotations) {
    PdfBuilder pdf;
    // The catalog and page tree are added empty to fix their numbers, as every page names its
    // parent; SetObject fills them in once the page list is complete.
    const int catalog = pdf.AddObject("");
    const int tree = pdf.AddObject("");
    const int font = pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                   "/Encoding /WinAnsiEncoding >>");
    std::vector<int> pageObjects;
    std::string kids;
    for (int n = 1; n <= pages; ++n) {
        const std::string content = "0.2 0.4 0.8 rg 72 72 200 100 re f 0 g BT /F1 36 Tf 72 700 Td "
                                    "(Page " +
                                    std::to_string(n) + ") Tj ET";
        const int stream = pdf.AddStream("", content);
        const int page = pdf.AddObject("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
                                       std::to_string(font) + " 0 R >> >> /Contents " +
                                       std::to_string(stream) + " 0 R >>");
        pageObjects.push_back(page);
        kids += std::to_string(page) + " 0 R ";
    }
    if (!firstPageAnnotations.empty()) {
        // Written after all pages exist, so an annotation can refer to any of them. At least one
        // page is required here.
        const int annotations =
            pdf.AddObject("[" + WithPageReferences(firstPageAnnotations, pageObjects) + "]");
        // Each page's content stream is added just before the page, so its number is one less:
        // after catalog 1, tree 2 and font 3, the first stream is 4 and the first page 5. The page
        // is then written again in full, with /Annots added.
        const int stream = pageObjects.front() - 1;
        pdf.SetObject(pageObjects.front(),
                      "<< /Type /Page /Parent " + std::to_string(tree) +
                          " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
                          std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(stream) +
                          " 0 R /Annots " + std::to_string(annotations) + " 0 R >>");
    }
    pdf.SetObject(tree,
                  "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    std::string catalogBody = "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R";
    if (!outline.empty()) {
        const int root = pdf.AddObject("");
        // All entries get their numbers first, because each one refers to the next, which has no
        // body yet.
        std::vector<int> items;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            items.push_back(pdf.AddObject(""));
        }
        for (std::size_t i = 0; i < outline.size(); ++i) {
            std::string body =
                "<< /Title (" + outline[i].title + ") /Parent " + std::to_string(root) + " 0 R ";
            // The ends of the chain omit a link: of three entries the first has only /Next, the
            // last only /Prev.
            if (i > 0) {
                body += "/Prev " + std::to_string(items[i - 1]) + " 0 R ";
            }
            if (i + 1 < items.size()) {
                body += "/Next " + std::to_string(items[i + 1]) + " 0 R ";
            }
            body += WithPageReferences(outline[i].destinationOrAction, pageObjects) + " >>";
            pdf.SetObject(items[i], body);
        }
        // The outline is a flat list, so /Count is simply the number of entries.
        pdf.SetObject(root, "<< /Type /Outlines /First " + std::to_string(items.front()) +
                                " 0 R /Last " + std::to_string(items.back()) + " 0 R /Count " +
                                std::to_string(items.size()) + " >>");
        catalogBody += " /Outlines " + std::to_string(root) + " 0 R";
    }
    pdf.SetObject(catalog, catalogBody + " >>");
    pdf.SetTrailer("/Root " + std::to_string(catalog) + " 0 R");
    pdf.WriteTo(file);
}

bool WriteMultiFrameTiff(const std::filesystem::path& file, int frames) {
    const std::filesystem::path script = file.parent_path() / "frames.ps";
    {
        // The inner block closes the stream, so the script is completely on disk before
        // Ghostscript reads it. It stays beside the output as frames.ps, and a second call in the
        // same folder overwrites it.
        std::ofstream out(script);
        out << "%!PS\n<< /PageSize [216 144] >> setpagedevice\n";
        for (int n = 1; n <= frames; ++n) {
            out << "/Times-Roman findfont 24 scalefont setfont 20 60 moveto (Frame " << n
                << ") show showpage\n";
        }
    }
    return RunGhostscript(script, "tiffg4", 100, file);
}

void ViewerTest::SetUp() {
    EnsureQtApplication();
    // Set before the application starts, so that a dialog shown during startup is answered instead
    // of waiting for a user.
    Ui::SetModalResponder(&responder);
    profile.NoSplash();
    application = std::make_unique<QST::C_QST_Application>();
    ASSERT_TRUE(application->InitInstance());
    QST::InstallViewerDocuments(*application);
    application->Frame()->resize(1000, 760);
    Settle(10);
}

// The application leaves first and the responder is cleared last, so dialogs during shutdown are
// still answered and no pointer to this fixture's member remains.
void ViewerTest::TearDown() {
    if (application) {
        application->ExitInstance();
        application.reset();
    }
    Ui::SetModalResponder(nullptr);
}

QST::C_PDF_View* ViewerTest::Open(const std::filesystem::path& file) {
    QST::C_PDF_View* view = QST::OpenViewerFile(file);
    // Settles even when opening failed, so deferred events are handled before the test goes on;
    // only a real view is then drawn.
    Settle(10);
    if (view != nullptr) {
        view->EnsurePageDrawn();
    }
    return view;
}

QMdiArea& ViewerTest::Tabs() const {
    return application->Frame()->MdiClient();
}

int ViewerTest::TabCount() const {
    return static_cast<int>(Tabs().subWindowList().size());
}

// Runs a nested event loop until the timer quits it, so events keep being handled for the whole
// time instead of the thread sleeping.
void ViewerTest::Settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string ViewerTest::LastDialogText() const {
    // No dialog so far gives an empty string, as back() needs at least one entry.
    if (responder.Seen().empty()) {
        return {};
    }
    return responder.Seen().back().texts.join(QLatin1Char(' ')).toStdString();
}

} // namespace Vantrel::Testing
