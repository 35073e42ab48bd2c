/*
 * Checks the choice of format by extension, the saving through LibreOffice and the version probe.
 * The saving test needs no LibreOffice: it writes small shell scripts, names them as the soffice
 * program and looks at the target afterwards. The probe test uses the machine's own LibreOffice
 * and skips its second half where there is none.
 */
#include "platform/office/WordDocument.h"

#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Vantrel::Platform::Office {

namespace {

using Vantrel::Testing::ReadTextFile;

TEST(WordDocumentTest, TheTargetsExtensionPicksTheFormat) {
    struct Case {
        const char* target;
        std::optional<WordFormat> format;
    };
    // Covers letter case, a name without a dot and a double extension, where only the last one
    // counts.
    const Case cases[] = {
        {"/x/a.doc", WordFormat::Doc},   {"/x/a.DOCX", WordFormat::Docx},
        {"/x/a.docx", WordFormat::Docx}, {"/x/a.rtf", std::nullopt},
        {"/x/doc", std::nullopt},        {"/x/a.docx.rtf", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(WordFormatForTarget(c.target), c.format);
    }
}

// Stand-in soffice programs that fail in the ways a real one can: the user's file stays as it
// was unless a whole document of the right kind came back.
TEST(WordDocumentTest, OnlyACompleteDocumentReplacesTheTarget) {
    const Testing::TempDir dir;
    std::ofstream(dir / "in.rtf") << "{\\rtf1 text}";
    // The loop remembers the previous argument, so the one after --outdir lands in $out. Each
    // script can then write where LibreOffice would have been told to.
    const std::string head = "#!/bin/sh\nprev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && "
                             "out=\"$a\"; prev=\"$a\"; done\n";
    // The octal escapes are the bytes D0 CF 11 E0 A1 B1 1A E1 of the DOC signature; octal is the
    // form that every POSIX printf understands.
    const std::string ole = "printf '\\320\\317\\021\\340\\241\\261\\032\\341rest' > ";
    struct Case {
        const char* name;
        std::string body;
        WordFormat format;
        bool succeeds;
    };
    // Each failing case stops at another check: no output file, wrong first bytes, a failing exit
    // code after a good file, DOC bytes under a DOCX name, and the time-out.
    const Case cases[] = {
        {"WritesNothing", "exit 0", WordFormat::Doc, false},
        {"WritesHalf", "printf 'half' > \"$out/document.doc\"", WordFormat::Doc, false},
        {"FailsAfterWriting", ole + "\"$out/document.doc\"; exit 1", WordFormat::Doc, false},
        {"DocUnderDocx", ole + "\"$out/document.docx\"", WordFormat::Docx, false},
        {"Hangs", "sleep 30", WordFormat::Doc, false},
        {"Good", ole + "\"$out/document.doc\"", WordFormat::Doc, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_OfficeSettings settings;
        settings.soffice = dir / c.name;
        // The runs make their folders here, so the loop at the end of the test sees one that was
        // left behind.
        settings.workFolder = dir.Path();
        // Ends the "Hangs" script after one second instead of its thirty.
        settings.timeout = std::chrono::seconds(1);
        std::ofstream(settings.soffice) << head << c.body << '\n';
        std::filesystem::permissions(settings.soffice, std::filesystem::perms::owner_all);
        const std::filesystem::path target = dir / (std::string(c.name) + ".doc");
        std::ofstream(target) << "the user's file";
        const S_OfficeResult result = SaveAsWord(settings, dir / "in.rtf", target, c.format);
        EXPECT_EQ(static_cast<bool>(result), c.succeeds) << result.message;
        // Checks both directions: a failure must leave the old text, and a success must have
        // replaced it.
        EXPECT_EQ(ReadTextFile(target) == "the user's file", !c.succeeds);
        // The run may work on a hard link to this file, so a write to its input would show up
        // here.
        EXPECT_EQ(ReadTextFile(dir / "in.rtf"), "{\\rtf1 text}");
    }
    // Every run's private folder is gone.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("qst-office-")) << entry.path();
    }
}

TEST(WordDocumentTest, TheProbeReadsTheVersionOrSaysWhyThereIsNone) {
    S_OfficeSettings missing;
    missing.soffice = "/nonexistent/soffice";
    const S_WordProbe absent = ProbeWord(missing);
    EXPECT_FALSE(absent.present);
    EXPECT_NE(absent.message.find("could not be started"), std::string::npos) << absent.message;

    // Default settings look for soffice on PATH.
    const S_WordProbe real = ProbeWord({});
    if (!real.present) {
        GTEST_SKIP() << "no LibreOffice: " << real.message;
    }
    // The shortest version expected has the form "7.4", three characters.
    EXPECT_GE(real.version.size(), 3U);
    EXPECT_TRUE(real.version[0] >= '1' && real.version[0] <= '9') << real.version;
}

} // namespace

} // namespace Vantrel::Platform::Office
