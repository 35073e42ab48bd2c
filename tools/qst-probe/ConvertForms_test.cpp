/*
 * Runs the probe program on PDFs and checks the files it writes, so what is tested is its command
 * line: exit codes, error text and output. The tests share no state: each makes its own temporary
 * folder, and the helpers below only read the environment or a file. A run's exit code is checked
 * before its output is read, since a missing file reads as empty text. Python, pdftotext and qpdf
 * are run as outside programs.
 */
#include "tests/fixtures/FormPdf.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace Vantrel::Probe {
namespace {

using Testing::CorpusFolder;
using Testing::RunProbe;
using Testing::RunProgram;
using Testing::TempDir;

// Falls back to the current folder when the variable is unset, which finds the script below only
// if the test is started from the source root.
std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of a text (without its byte order mark), split at white space.
std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    // The mark is three bytes, hence substr(3); left in place it would stick to the first word,
    // which would then match nothing.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    for (std::string word; in >> word;) {
        words.insert(word);
    }
    return words;
}

// A filled form converts with its answers: the shown fields' values (and only those) reach the
// RTF, the OpenDocument text (read back by its own reader) and the plain text export.
TEST(ConvertFormsTest, AFilledFormKeepsItsValuesInEveryOutput) {
    TempDir dir;
    const std::filesystem::path form = dir / "form.pdf";
    Testing::WriteFilledFormPdf(form);
    const std::string rtf = (dir / "form.rtf").string();
    const std::string odt = (dir / "form.odt").string();
    const std::string txt = (dir / "form.txt").string();
    ASSERT_EQ(RunProbe({"convert", form.string(), rtf}).exitCode, 0);
    ASSERT_EQ(RunProbe({"convert", form.string(), odt}).exitCode, 0);
    ASSERT_EQ(RunProbe({"text", form.string(), txt}).exitCode, 0);
    // An OpenDocument file is a zip package, so its raw bytes cannot be searched for the values as
    // the RTF's can.
    const auto odtText =
        RunProgram({"python3", SourceDir() + "/tests/fixtures/odt-summary.py", odt});
    ASSERT_EQ(odtText.exitCode, 0) << odtText.err;
    const struct {
        const char* name;
        std::string text;
    } outputs[] = {{"rtf", ReadFile(rtf)}, {"odt", odtText.out}, {"text", ReadFile(txt)}};
    for (const auto& output : outputs) {
        for (const char* value : {"Label", "Answer42", "Ticked", "Lisbon", "1049-001", "Apple", "Pear"}) {
            EXPECT_NE(output.text.find(value), std::string::npos) << output.name << ": " << value;
        }
        // Empty text would pass these checks too; they mean something only beside the ones above.
        for (const char* value : {"Unticked", "HiddenValue", "NoViewValue"}) {
            EXPECT_EQ(output.text.find(value), std::string::npos) << output.name << ": " << value;
        }
    }
}

// The corpus's forms keep their values in the text export: every word pdftotext reads is in
// ours.
TEST(ConvertFormsTest, CorpusFormsKeepTheWordsPdftotextReads) {
    const auto folder = CorpusFolder("forms");
    if (!folder) {
        GTEST_SKIP() << "corpus absent";
    }
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        const std::string file = entry.path().string();
        const auto peer = RunProgram({"pdftotext", file, "-"});
        ASSERT_EQ(peer.exitCode, 0) << file;
        // Each round overwrites the same file, so the exit code must be asserted first, or a
        // failed export could be compared using the previous form's words.
        const std::string ours = (dir / "ours.txt").string();
        ASSERT_EQ(RunProbe({"text", file, ours}).exitCode, 0) << file;
        const std::set<std::string> found = Words(ReadFile(ours));
        const std::set<std::string> wanted = Words(peer.out);
        std::size_t kept = 0;
        std::string missing;
        // Order, repeats and extra words of ours do not count: wanted {a, b, c} against found {a,
        // c, d} keeps 2 of 3 and reports b.
        for (const std::string& word : wanted) {
            if (found.count(word) != 0) {
                ++kept;
            } else {
                missing += " " + word;
            }
        }
        std::cout << entry.path().filename().string() << ": " << kept << " of " << wanted.size()
                  << " pdftotext words\n";
        EXPECT_EQ(kept, wanted.size()) << file << " misses" << missing;
    }
}

// A protected document converts with `--password`, and without it fails with the reader's
// message as before; a --password without its value is a usage error.
TEST(ConvertFormsTest, ConvertAndTextTakeAPassword) {
    TempDir dir;
    const std::filesystem::path plain = dir / "plain.pdf";
    Testing::PdfBuilder::OnePageText("Protected words").WriteTo(plain);
    const std::string locked = (dir / "locked.pdf").string();
    // The user password comes first, then the owner's. A 128-bit key without AES means RC4, which
    // qpdf treats as weak, hence the flag.
    const auto qpdf = RunProgram(
        {"qpdf", "--allow-weak-crypto", "--encrypt", "opensesame", "owner", "128", "--use-aes=n",
         "--", plain.string(), locked});
    ASSERT_EQ(qpdf.exitCode, 0) << "qpdf is needed for this test: " << qpdf.err;
    const std::string txt = (dir / "out.txt").string();
    const std::string rtf = (dir / "out.rtf").string();
    for (const auto& [verb, out] : {std::pair{"text", txt}, std::pair{"convert", rtf}}) {
        const auto refused = RunProbe({verb, locked, out});
        EXPECT_EQ(refused.exitCode, 3) << verb;
        // With start position 0, rfind can match only at the beginning, so this tests for a
        // prefix.
        EXPECT_EQ(refused.err.rfind("error: ", 0), 0U) << verb << ": " << refused.err;
        const auto opened = RunProbe({verb, locked, out, "--password", "opensesame"});
        EXPECT_EQ(opened.exitCode, 0) << verb << ": " << opened.err;
        EXPECT_NE(ReadFile(out).find("Protected"), std::string::npos) << verb;
        // Comes last because the output has been read by then; the option ends the command line,
        // so no value follows it.
        EXPECT_EQ(RunProbe({verb, locked, out, "--password"}).exitCode, 2) << verb;
    }
}

} // namespace
} // namespace Vantrel::Probe
