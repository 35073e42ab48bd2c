/*
 * Tests the fields verb twice: on a small form built object by object, where each output line is
 * known, and on a folder of real forms, where the field names must agree with those qpdf reports.
 * The second test skips itself when the corpus or qpdf is absent, so only the first is sure to
 * check types and values.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Vantrel::Testing {
namespace {

TEST(VerbFieldsTest, PrintsTerminalFieldsWithTypeAndValue) {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>");
    builder.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    // This node has named kids, so it isn't listed itself; it only lends its name to theirs. The
    // kids have no /Parent, so the prefix has to come from the walk down /Kids.
    builder.AddObject("<< /T (person) /Kids [6 0 R 7 0 R] >>");                        // 4
    // 32768 is 1 << 15, the radio flag of a button field. The two kids have no /T, so they count
    // as widgets and the field prints one line.
    builder.AddObject("<< /T (size) /FT /Btn /Ff 32768 /V /M /Kids [8 0 R 9 0 R] >>"); // 5
    // A UTF-16 name with its byte order mark, which must come out as "Name".
    builder.AddObject("<< /T <FEFF004E0061006D0065> /FT /Tx /V (Ann) >>");             // 6
    builder.AddObject("<< /T (notes) /FT /Tx /Ff 4096 >>");                            // 7
    builder.AddObject("<< /Subtype /Widget /Parent 5 0 R >>");                         // 8
    builder.AddObject("<< /Subtype /Widget /Parent 5 0 R >>");                         // 9
    TempDir folder;
    builder.WriteTo(folder / "form.pdf");

    const auto lines = RunProbeLines({"fields", (folder / "form.pdf").string()});
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines,
              (std::vector<std::string>{"person.Name\ttext\tAnn", "person.notes\tmultiline-text\t",
                                        "size\tradio\t/M"}));
}

// The full names qpdf's JSON lists for the form's terminal fields, one per line.
constexpr const char* kQpdfFieldNames = R"(
import json, subprocess, sys
j = json.loads(subprocess.run(['qpdf', '--json', '--json-key=acroform', sys.argv[1]],
                              capture_output=True).stdout)
for name in sorted({f['fullname'] for f in j['acroform']['fields']}):
    print(name)
)";

TEST(VerbFieldsTest, CorpusFieldNamesMatchQpdf) {
    const auto folder = CorpusFolder("forms");
    if (!folder || !PeerAvailable("qpdf")) {
        GTEST_SKIP() << "corpus or qpdf absent";
    }
    for (const auto& file : PdfFiles(*folder)) {
        SCOPED_TRACE(file.filename().string());
        const auto theirs = RunLines({"python3", "-c", kQpdfFieldNames, file.string()});
        ASSERT_TRUE(theirs.has_value());
        const auto ours = RunProbeLines({"fields", file.string()});
        ASSERT_TRUE(ours.has_value());
        std::set<std::string> names;
        for (const auto& line : *ours) {
            // The full name ends at the first tab; type and value are not compared here.
            names.insert(line.substr(0, line.find('\t')));
        }
        // Sets ignore order and repeats, so a name printed twice still matches.
        EXPECT_EQ(names, std::set<std::string>(theirs->begin(), theirs->end()));
    }
}

} // namespace
} // namespace Vantrel::Testing
