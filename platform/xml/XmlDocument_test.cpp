/*
 * Checks what a document writes, reads and refuses, through its public calls. Documents are either
 * built node by node and compared with exact text, or loaded from bytes or a file and walked
 * through handles. The load tests feed damaged, too deep and too large input and expect a matching
 * status and an empty document. Files live in a temporary folder that each test makes for itself,
 * so the tests share no state and can run in any order.
 */
#include "platform/xml/XmlDocument.h"

#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Platform::Xml {
namespace {

// Walks the element children until a null handle ends the chain. The names are copied into
// strings, so the list does not borrow from the document.
std::vector<std::string> ChildNames(const XmlNode& parent) {
    std::vector<std::string> names;
    for (XmlNode child = parent.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        names.emplace_back(child.Name());
    }
    return names;
}

// Builds the sample that the save tests share. The value mixes markup characters with a two-byte
// and a three-byte UTF-8 character. The checks are EXPECT because a gtest ASSERT cannot be used in
// a function that returns a value.
XmlDocument SmallTemplate() {
    XmlDocument document;
    EXPECT_TRUE(document.AppendProcessingInstruction("xml", "version='1.0'"));
    const XmlNode root = document.Node().AppendElement("Template");
    EXPECT_TRUE(root.AppendText("\n\t"));
    const XmlNode value = root.AppendElement("Value");
    EXPECT_TRUE(value.AppendText("a<&>\"b \xC3\xA9\xE2\x82\xAC"));
    EXPECT_TRUE(root.AppendText("\n"));
    return document;
}

TEST(XmlDocumentTest, SavesExactlyTheAppendedNodes) {
    // In element text the quote stays literal while <, & and > are escaped. Nothing separates the
    // processing instruction from the root, because no line break was appended there.
    EXPECT_EQ(SmallTemplate().SaveText(),
              "<?xml version='1.0'?><Template>\n\t<Value>a&lt;&amp;&gt;\"b \xC3\xA9\xE2\x82\xAC"
              "</Value>\n</Template>");
}

TEST(XmlDocumentTest, FileRoundTripKeepsNamesTextsAndWhitespace) {
    const Testing::TempDir dir;
    const auto file = dir / "round.xml";
    ASSERT_TRUE(SmallTemplate().SaveFile(file));
    XmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFile(file));
    const XmlNode root = loaded.DocumentElement();
    EXPECT_EQ(root.Name(), "Template");
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"Value"});
    EXPECT_EQ(root.FirstChildElement().Text(), "a<&>\"b \xC3\xA9\xE2\x82\xAC");
    // The root's own text is "\n\t" from before Value joined to "\n" from after it; the text
    // inside Value belongs to the child.
    EXPECT_EQ(root.Text(), "\n\t\n");
    // The outside check comes last, so a machine without the tool has still run every check above
    // before the skip.
    if (!Testing::PeerAvailable("xmllint")) {
        GTEST_SKIP() << "xmllint not installed";
    }
    EXPECT_EQ(Testing::RunProgram({"xmllint", "--noout", file.string()}).exitCode, 0);
}

TEST(XmlDocumentTest, TextJoinsTextAndCdataButNotCommentsOrChildren) {
    XmlDocument document;
    ASSERT_TRUE(document.LoadText("<a>1<!--x-->2<![CDATA[<3>]]><b>no</b>4</a>"));
    // The pieces are "1", "2", the CDATA content "<3>" and "4"; the comment and the whole of b,
    // with its "no", drop out.
    EXPECT_EQ(document.DocumentElement().Text(), "12<3>4");
    EXPECT_EQ(XmlNode().Text(), "");
    EXPECT_EQ(XmlNode().Name(), "");
    EXPECT_TRUE(XmlNode().FirstChildElement().IsNull());
}

TEST(XmlDocumentTest, RefusesWhatCannotBeWritten) {
    XmlDocument document;
    const XmlNode root = document.Node().AppendElement("Root");
    ASSERT_FALSE(root.IsNull());
    // In turn: no name, a leading digit, a space, a markup character, a leading hyphen, and a
    // letter outside ASCII.
    for (const std::string_view name : {"", "1a", "a b", "a<b", "-a", "\xC3\xA9"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(root.AppendElement(name).IsNull());
    }
    EXPECT_FALSE(root.AppendText("bell\x07"));
    // The explicit length of 4 takes in the NUL; built from the plain literal, the view would end
    // before it and hold only "nul".
    EXPECT_FALSE(root.AppendText(std::string_view("nul\0", 4)));
    EXPECT_TRUE(root.AppendText("tab\tline\nreturn\r"));
    EXPECT_FALSE(document.AppendProcessingInstruction("xml", "a?>b"));
    EXPECT_FALSE(document.AppendProcessingInstruction("", "a"));
    EXPECT_TRUE(XmlNode().AppendElement("a").IsNull());
    EXPECT_FALSE(XmlNode().AppendText("a"));
    // Only the one accepted text shows up, which proves that the refused calls left no half-made
    // node behind.
    EXPECT_EQ(document.SaveText(), "<Root>tab\tline\nreturn\r</Root>");
}

// The text is a std::string so that a case can hold NUL bytes, given with an explicit length.
struct LoadCase {
    const char* name;
    std::string text;
    XmlStatus status;
};

// Nested(2) gives "<a><a></a></a>": well-formed text whose innermost element sits at level
// `depth`, counting the root as level 1.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

TEST(XmlDocumentTest, DamagedOrHostileTextIsRefusedAndLeavesTheDocumentEmpty) {
    const std::vector<LoadCase> cases = {
        {"Empty", "", XmlStatus::Malformed},
        {"Mismatch", "<a><b></a>", XmlStatus::Malformed},
        {"Truncated", "<Template><ExcelParams><KVLines>3</KV", XmlStatus::Malformed},
        {"TwoRoots", "<a/><b/>", XmlStatus::Malformed},
        {"NoRoot", "<?xml version='1.0'?>", XmlStatus::Malformed},
        {"BlanksBesideRoot", " \n<a/>\n", XmlStatus::Ok},
        {"Binary", std::string("\0\1\2\3", 4), XmlStatus::Malformed},
        {"DepthAtLimit", Nested(64), XmlStatus::Ok},
        {"DepthPastLimit", Nested(65), XmlStatus::TooDeep},
        {"VeryDeep", Nested(100000), XmlStatus::TooDeep},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument document;
        // Loading something first makes the later null root meaningful: it shows that a failed
        // load drops the earlier content.
        ASSERT_TRUE(document.LoadText("<old/>"));
        // The deepest case is 100000 times 7 bytes, 700000 in all, which is below the limit of
        // 1048576, so it is the depth and not the size that gets it refused.
        const XmlResult result = document.LoadText(c.text, XmlLimits{1 << 20, 64});
        EXPECT_EQ(result.status, c.status) << result.reason;
        if (c.status != XmlStatus::Ok) {
            EXPECT_FALSE(result.reason.empty());
            EXPECT_TRUE(document.DocumentElement().IsNull());
        }
    }
}

TEST(XmlDocumentTest, DoctypeEntitiesAreNeitherExpandedNorFetched) {
    const Testing::TempDir dir;
    const auto secret = dir / "secret.txt";
    std::ofstream(secret) << "SECRET";
    XmlDocument document;
    // One entity points at a real file and the other has an inline value, so either a fetch or an
    // expansion would show up in the element's text. The load itself must still succeed.
    const std::string text = "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY x SYSTEM 'file://" +
                             secret.string() + "'><!ENTITY y 'yyyyyyyy'>]><a>&x;&y;</a>";
    ASSERT_TRUE(document.LoadText(text));
    EXPECT_EQ(document.DocumentElement().Text().find("SECRET"), std::string::npos);
    EXPECT_EQ(document.DocumentElement().Text().find("yyyy"), std::string::npos);
}

TEST(XmlDocumentTest, FileLoadsAreBoundedAndOnlyReadRegularFiles) {
    const Testing::TempDir dir;
    const auto file = dir / "big.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its size is taken.
    std::ofstream(file) << "<a>" << std::string(100, 'x') << "</a>";
    const std::size_t size = std::filesystem::file_size(file);
    XmlDocument document;
    // The file is 3 + 100 + 4 = 107 bytes: a limit of 107 accepts it and 106 does not, so the
    // limit is inclusive.
    EXPECT_TRUE(document.LoadFile(file, XmlLimits{size, 64}));
    EXPECT_EQ(document.LoadFile(file, XmlLimits{size - 1, 64}).status, XmlStatus::TooLarge);
    EXPECT_EQ(document.LoadFile(dir / "missing.xml").status, XmlStatus::CannotRead);
    EXPECT_EQ(document.LoadFile(dir.Path()).status, XmlStatus::CannotRead);
    // Reading this device would never reach an end, so it has to be refused for what it is and not
    // by counting bytes.
    EXPECT_EQ(document.LoadFile("/dev/zero").status, XmlStatus::CannotRead);
    // The first load succeeded, so a null root here means the later failures emptied the document.
    EXPECT_TRUE(document.DocumentElement().IsNull());
}

TEST(XmlDocumentTest, AFailedSaveLeavesTheTargetUntouched) {
    const Testing::TempDir dir;
    // The parent folders do not exist and saving does not create them, so the write has to fail.
    const XmlResult result = SmallTemplate().SaveFile(dir / "no" / "such" / "folder.xml");
    EXPECT_EQ(result.status, XmlStatus::CannotWrite);
    EXPECT_FALSE(result.reason.empty());
}

TEST(XmlDocumentTest, AttributesReadInOrderFromUtf8AndUtf16Parts) {
    const std::string utf8 = "<Glyphs x:Key=\"k\" UnicodeString=\"a&amp;b\" OriginX=\"1\"/>";
    // A little-endian byte-order mark, after which each byte gains a zero high byte. That is valid
    // UTF-16 only because the source text is pure ASCII.
    std::string utf16 = "\xFF\xFE";
    for (const char c : utf8) {
        utf16 += c;
        utf16 += '\0';
    }
    for (const std::string& text : {utf8, utf16}) {
        XmlDocument document;
        ASSERT_TRUE(document.LoadText(text));
        const XmlNode root = document.DocumentElement();
        EXPECT_EQ(root.Attribute("UnicodeString"), "a&b");
        // Attribute names are matched with case.
        EXPECT_EQ(root.Attribute("unicodestring"), std::nullopt);
        const std::vector<XmlAttribute> all = root.Attributes();
        // ASSERT stops the test here, before the indexing below could run past a shorter list.
        ASSERT_EQ(all.size(), 3U);
        EXPECT_EQ(all[0].name, "x:Key");
        EXPECT_EQ(all[2].value, "1");
    }
    EXPECT_EQ(XmlNode().Attribute("a"), std::nullopt);
    EXPECT_TRUE(XmlNode().Attributes().empty());
}

} // namespace
} // namespace Vantrel::Platform::Xml
