#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <fstream>
#include <gtest/gtest.h>

// The bookmarks and attachments a file already has, changed and taken out: the library walks
// the outline it reads from the file, renames and removes items, and renames and removes
// embedded files; each result read back by qpdf.
namespace Vantrel::Platform::PdfEdit {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;
namespace fs = std::filesystem;

// The titles of the outline's items level by level: "A(a1,a2),B".
std::string Titles(PdfEditLibrary& library, int parent = 0) {
    std::string text;
    for (int id = library.FirstOutline(parent), n = 0; id != 0 && n < 100;
         id = library.NextOutline(id), ++n) {
        if (!text.empty()) {
            text += ",";
        }
        text += Utf16ToUtf8(library.OutlineTitle(id));
        if (const std::string children = Titles(library, id); !children.empty()) {
            text.append("(").append(children).append(")");
        }
    }
    return text;
}

long long RootCount(const fs::path& file) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    return pdf.getRoot().getKey("/Outlines").getKey("/Count").getIntValue();
}

// Five pages with the outline One, Two (Two.a, Two.b; open), Three and the embedded files
// a.txt and b.txt, as a file from elsewhere.
fs::path WriteFixture(const fs::path& folder) {
    const fs::path file = folder / "marked.pdf";
    WritePagesPdf(folder / "plain.pdf", 5);
    std::ofstream(folder / "a.txt") << "first file\n";
    std::ofstream(folder / "b.txt") << "second file\n";
    PdfEditLibrary library;
    EXPECT_NE(library.LoadFromFile(folder / "plain.pdf"), 0);
    const int one = library.NewOutline(0, u"One");
    const int two = library.NewOutline(0, u"Two");
    EXPECT_NE(library.NewOutline(two, u"Two.a"), 0);
    EXPECT_NE(library.NewOutline(two, u"Two.b"), 0);
    EXPECT_NE(library.NewOutline(0, u"Three"), 0);
    EXPECT_NE(library.SetOutlineDestination(one, 2, 0), 0);
    EXPECT_NE(library.EmbedFile(u"a.txt", folder / "a.txt", u""), 0);
    EXPECT_NE(library.EmbedFile(u"b.txt", folder / "b.txt", u"the second"), 0);
    EXPECT_EQ(library.SaveToFile(file), 1);
    // Two shown open, as another program may write it: the root shows all five items.
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    auto first = pdf.getRoot().getKey("/Outlines").getKey("/First");
    first.getKey("/Next").replaceKey("/Count", QPDFObjectHandle::newInteger(2));
    pdf.getRoot().getKey("/Outlines").replaceKey("/Count", QPDFObjectHandle::newInteger(5));
    const std::string open = (folder / "open.pdf").string();
    QPDFWriter writer(pdf, open.c_str());
    writer.write();
    return open;
}

TEST(PdfEditOutlinesTest, ItemsOfTheFileAreWalkedRenamedAndRemoved) {
    TempDir dir;
    const fs::path source = WriteFixture(dir.Path());
    ASSERT_EQ(RootCount(source), 5);
    PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(source), 0);
    EXPECT_EQ(Titles(library), "One,Two(Two.a,Two.b),Three");
    // An item keeps its id on every walk.
    const int one = library.FirstOutline(0);
    const int two = library.NextOutline(one);
    EXPECT_EQ(library.FirstOutline(0), one);
    const int twoA = library.FirstOutline(two);
    EXPECT_EQ(library.SetOutlineTitle(twoA, u"Zweite Ä"), 1);
    EXPECT_EQ(library.RemoveOutline(library.NextOutline(twoA)), 1);
    EXPECT_EQ(Titles(library), "One,Two(Zweite \u00c4),Three");
    // A removed open item takes what it showed with it.
    EXPECT_EQ(library.RemoveOutline(two), 1);
    EXPECT_EQ(Titles(library), "One,Three");
    EXPECT_EQ(library.OutlineTitle(999), u"");
    EXPECT_FALSE(library.LastError().empty());
    EXPECT_EQ(library.RemoveOutline(two), 0);

    const fs::path saved = dir.Path() / "saved.pdf";
    ASSERT_EQ(library.SaveToFile(saved), 1);
    EXPECT_TRUE(QpdfCheckPasses(saved));
    EXPECT_EQ(RootCount(saved), 2);
    const JSON outlines = Get(QpdfJson(saved), "outlines");
    ASSERT_EQ(ArraySize(outlines), 2u);
    EXPECT_EQ(StringOf(Member(At(outlines, 0), "title")), "One");
    EXPECT_EQ(NumberOf(Member(At(outlines, 0), "destpageposfrom1")), 2);
    EXPECT_EQ(StringOf(Member(At(outlines, 1), "title")), "Three");

    // Renamed inside the open item, kept after a reload.
    PdfEditLibrary again;
    ASSERT_NE(again.LoadFromFile(source), 0);
    const int twoAgain = again.NextOutline(again.FirstOutline(0));
    ASSERT_EQ(again.SetOutlineTitle(again.FirstOutline(twoAgain), u"Renamed"), 1);
    ASSERT_EQ(again.SaveToFile(saved), 1);
    const JSON kids = Get(At(Get(QpdfJson(saved), "outlines"), 1), "kids");
    EXPECT_EQ(StringOf(Member(At(kids, 0), "title")), "Renamed");
    EXPECT_EQ(RootCount(saved), 5);
}

TEST(PdfEditOutlinesTest, EmbeddedFilesAreRenamedAndRemoved) {
    TempDir dir;
    const fs::path source = WriteFixture(dir.Path());
    PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(source), 0);
    // Refused: a missing file, a name that is taken, an empty name.
    EXPECT_EQ(library.RemoveEmbeddedFile(u"none.txt"), 0);
    EXPECT_EQ(library.RenameEmbeddedFile(u"none.txt", u"x.txt"), 0);
    EXPECT_EQ(library.RenameEmbeddedFile(u"b.txt", u"a.txt"), 0);
    EXPECT_NE(library.LastError().find("already"), std::string::npos) << library.LastError();
    EXPECT_EQ(library.RenameEmbeddedFile(u"b.txt", u""), 0);
    EXPECT_EQ(library.RemoveEmbeddedFile(u"a.txt"), 1);
    EXPECT_EQ(library.RenameEmbeddedFile(u"b.txt", u"notes \u00e9.txt"), 1);
    const fs::path saved = dir.Path() / "saved.pdf";
    ASSERT_EQ(library.SaveToFile(saved), 1);
    EXPECT_TRUE(QpdfCheckPasses(saved));
    const Testing::ProgramRun list =
        Testing::RunProgram({"qpdf", "--list-attachments", "--verbose", saved.string()});
    EXPECT_EQ(list.out.find("a.txt"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("b.txt"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("notes \u00e9.txt ->"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("the second"), std::string::npos) << list.out;
    const Testing::ProgramRun shown =
        Testing::RunProgram({"qpdf", "--show-attachment=notes \u00e9.txt", saved.string()});
    EXPECT_EQ(shown.out, "second file\n");
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
