#include "tools/qst-probe/testing/ItemsTestRun.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

class VerbItemsCorpusTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("FONTCONFIG_FILE", QST_PINNED_FONTS_CONF, 1); }
};

// Files of the text folders that are not read as one column, by file name: the order their
// words are compared in, and why. Every other file is one column and compared in reading order.
const std::map<std::string, Testing::ItemOrder>& OrderExceptions() {
    static const std::map<std::string, Testing::ItemOrder> exceptions{
        // A form in two columns side by side (labels left, the description right): the peer's
        // raw order is the stream's, which draws the left column first, as the items keep it.
        {"poppler-test__truetype.pdf", Testing::ItemOrder::Drawing},
    };
    return exceptions;
}

// One folder of one-column text pages a test.
class VerbItemsCorpusFolderTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { setenv("FONTCONFIG_FILE", QST_PINNED_FONTS_CONF, 1); }
};

TEST_P(VerbItemsCorpusFolderTest, WordsMatchPdftotext) {
    const std::vector<fs::path> files = Testing::CorpusPdfFiles({GetParam()});
    if (files.empty()) {
        GTEST_SKIP() << "the shared corpus is absent";
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto exception = OrderExceptions().find(file.filename().string());
        const auto order =
            exception != OrderExceptions().end() ? exception->second : Testing::ItemOrder::Reading;
        const auto theirs = Testing::PdftotextRawWords(file);
        ASSERT_TRUE(theirs.has_value()) << "pdftotext failed";
        EXPECT_FALSE(theirs->empty());
        const auto ours = Testing::ItemWords(file, order);
        EXPECT_EQ(ours, *theirs) << Testing::FirstDifference(*theirs, ours);
    }
}

// The folders of one-column text pages. Left out: multi-column and tables (no one reading
// order of lines), no-tounicode and cid-cjk (no text to compare without the character maps),
// forms (the peer reads field values from widget appearances, which drawing a page for
// conversion does not draw), scanned and image folders (no text).
INSTANTIATE_TEST_SUITE_P(
    Corpus,
    VerbItemsCorpusFolderTest,
    ::testing::Values("type1", "truetype", "cff", "links", "annotations", "outlines"),
    Testing::CorpusFolderParamName);

// Every URI link annotation of the file as qpdf's JSON gives it, one line each:
// "PAGE LEFT TOP RIGHT BOTTOM URI" with the rectangle in page units (points from the top-left
// corner of the media box). Pages turned by /Rotate are left out.
constexpr const char* kQpdfUriLinks = R"(
import json, subprocess, sys
j = json.loads(subprocess.run(['qpdf', '--json', sys.argv[1]], capture_output=True).stdout)
objects = j['qpdf'][1]
def value(v):
    while isinstance(v, str) and v.endswith(' R'):
        o = objects.get('obj:' + v, {})
        v = o.get('value', o.get('stream', {}).get('dict'))
    return v
def inherited(page, key):
    for _ in range(64):
        if not isinstance(page, dict):
            return None
        if key in page:
            return value(page[key])
        page = value(page.get('/Parent'))
def text(v):
    v = value(v)
    if isinstance(v, str) and v.startswith('u:'):
        return v[2:]
    if isinstance(v, str) and v.startswith('b:'):
        return bytes.fromhex(v[2:]).decode('latin-1')
    return v
for n, p in enumerate(j['pages'], 1):
    page = value(p['object'])
    if int(value(inherited(page, '/Rotate')) or 0) % 360 != 0:
        continue
    box = [float(value(x)) for x in inherited(page, '/MediaBox')]
    for a in value(page.get('/Annots')) or []:
        a = value(a)
        if not isinstance(a, dict) or a.get('/Subtype') != '/Link':
            continue
        action = value(a.get('/A')) or {}
        if value(action.get('/S')) != '/URI':
            continue
        r = [float(value(x)) for x in value(a['/Rect'])[:4]]
        x1, x2 = sorted((r[0], r[2]))
        y1, y2 = sorted((r[1], r[3]))
        print(n, x1 - box[0], box[3] - y2, x2 - box[0], box[3] - y1, text(action.get('/URI')))
)";

struct UriLink {
    std::size_t page = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string uri;
};

std::vector<UriLink> QpdfUriLinks(const fs::path& file) {
    std::vector<UriLink> links;
    const auto lines = Testing::RunLines({"python3", "-c", kQpdfUriLinks, file.string()});
    EXPECT_TRUE(lines.has_value()) << "qpdf --json could not be read";
    for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
        std::istringstream in(line);
        UriLink link;
        in >> link.page >> link.left >> link.top >> link.right >> link.bottom;
        std::getline(in >> std::ws, link.uri);
        links.push_back(link);
    }
    return links;
}

bool Overlaps(const Testing::ItemRow& item, const UriLink& link) {
    return item.left < link.right && item.right > link.left && item.top < link.bottom &&
           item.baseline > link.top;
}

// For each URI link annotation over text, an item under its rectangle carries a span with the
// annotation's target.
TEST_F(VerbItemsCorpusTest, UriLinkAnnotationsBecomeSpans) {
    const std::vector<fs::path> files = Testing::CorpusPdfFiles({"links", "annotations"});
    if (files.empty() || !Testing::PeerAvailable("qpdf")) {
        GTEST_SKIP() << "corpus or qpdf absent";
    }
    std::size_t checked = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto links = QpdfUriLinks(file);
        if (links.empty()) {
            continue;
        }
        const auto pages = Testing::AllPageItems(file);
        for (const UriLink& link : links) {
            SCOPED_TRACE(link.uri);
            ASSERT_LE(link.page, pages.size());
            const auto& items = pages[link.page - 1];
            if (std::none_of(items.begin(), items.end(),
                             [&](const auto& item) { return Overlaps(item, link); })) {
                continue;
            }
            ++checked;
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& item) {
                return Overlaps(item, link) &&
                       std::any_of(item.links.begin(), item.links.end(),
                                   [&](const auto& span) { return span.target == link.uri; });
            })) << "no item under the rectangle links to it";
        }
    }
    EXPECT_GT(checked, 0U);
}

} // namespace
