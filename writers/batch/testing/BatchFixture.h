#pragma once

#include "sources/xps/testing/XpsFixture.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Test support for the batch converter: a folder of inputs as a user collects them, good and
// bad, made by the test itself.
namespace Vantrel::Testing {

struct BatchFolder {
    std::vector<std::filesystem::path> good; // convert, in the list's sorted order
    std::filesystem::path brokenXps;         // a ZIP entry that climbs out of the package
    std::filesystem::path truncatedPdf;      // cut inside its first object
    std::filesystem::path otherType;         // a text file
    // Every input, the bad ones among them.
    [[nodiscard]] std::vector<std::filesystem::path> All() const {
        std::vector<std::filesystem::path> all = good;
        all.insert(all.end(), {brokenXps, truncatedPdf, otherType});
        return all;
    }
};

// The words of page `page` of a batch document: "<title>page<page>", so an output tells which
// input and page it came from.
inline std::string BatchPageText(const std::string& title, int page) {
    return title + "page" + std::to_string(page);
}

inline void WriteBatchPdf(const std::filesystem::path& file, const std::string& title, int pages) {
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) {
        texts.push_back(BatchPageText(title, page));
    }
    std::filesystem::create_directories(file.parent_path());
    PdfBuilder::TextPages(texts).WriteTo(file);
}

// In `folder`: report.pdf (3 pages "reportpage1".."reportpage3"), other/report.pdf (the same
// title in another folder, 2 pages "secondpage1".."), slides.xps (one page "xpspage1"), and
// the bad ones: broken.xps, truncated.pdf and notes.txt.
inline BatchFolder MakeBatchFolder(const std::filesystem::path& folder) {
    BatchFolder made;
    WriteBatchPdf(folder / "report.pdf", "report", 3);
    WriteBatchPdf(folder / "other" / "report.pdf", "second", 2);
    const std::filesystem::path parts = folder / "xps-parts";
    std::string glyphs = "<Glyphs Fill=\"#FF000000\" FontUri=\"/Resources/Plain.ttf\" "
                         "FontRenderingEmSize=\"32\" OriginX=\"96\" OriginY=\"120\" "
                         "UnicodeString=\"";
    glyphs += BatchPageText("xps", 1) + "\"/>";
    WriteXpsFolder(parts, {FixedPage(816, 1056, glyphs)},
                   {{"Resources/Plain.ttf", [] {
                         std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                          std::ios::binary);
                         return std::string(std::istreambuf_iterator<char>(in), {});
                     }()}});
    if (!ZipFolder(parts, folder / "slides.xps")) {
        throw std::runtime_error("python3 could not zip the XPS package");
    }
    std::filesystem::remove_all(parts);
    made.good = {folder / "other" / "report.pdf", folder / "report.pdf", folder / "slides.xps"};

    made.brokenXps = folder / "broken.xps";
    const std::string hostile =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    z.writestr('FixedDocSeq.fdseq', '<FixedDocumentSequence><DocumentReference "
        "Source=\"/Documents/1/FixedDoc.fdoc\"/></FixedDocumentSequence>')\n"
        "    z.writestr('Documents/1/FixedDoc.fdoc', '<FixedDocument><PageContent "
        "Source=\"Pages/1.fpage\"/></FixedDocument>')\n"
        "    z.writestr('Documents/1/Pages/1.fpage', '<FixedPage "
        "xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"100\" Height=\"100\"/>')\n"
        "    z.writestr('../../../escaped-by-batch.txt', 'x')\n";
    static_cast<void>(RunProgram({"python3", "-c", hostile, made.brokenXps.string()}));

    made.truncatedPdf = folder / "truncated.pdf";
    const std::vector<std::uint8_t> whole = PdfBuilder::TextPages({"lost"}).Build();
    std::ofstream(made.truncatedPdf, std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), 40);

    made.otherType = folder / "notes.txt";
    std::ofstream(made.otherType) << "not a document\n";
    return made;
}

} // namespace Vantrel::Testing
