/*
 * Runs tables of hostile and ordinary inputs through the escaping functions and compares the exact
 * output bytes. Each table row carries a name that SCOPED_TRACE adds to a failure message. The
 * inputs are UTF-16, as the functions take them, except for relative paths, which are UTF-8
 * already.
 */
#include "writers/sheet/HtmlText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Vantrel::QST {
namespace {

// The views point at string literals, which live as long as the program, so the static tables can
// hold them.
struct EscapeCase {
    const char* name;
    std::u16string_view text;
    std::string_view expected;
};

// The literals with \x escapes are split before "b" because a hex escape takes in every hex digit
// that follows, and "b" is one. The lone surrogate and the two controls each give one U+FFFD,
// three bytes in UTF-8.
const EscapeCase kEscapeCases[] = {
    {"MarkupAndQuotes", u"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
    {"ScriptTag", u"</div><script>alert(1)</script>",
     "&lt;/div&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"AccentsAndCjkAsUtf8", u"Caf\u00E9 \u65E5", "Caf\xC3\xA9 \xE6\x97\xA5"},
    {"SurrogatePairIsOneCharacter", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"LoneSurrogateAndControlsReplaced",
     u"a\xD800"
     u"b\x01\x7F",
     "a\xEF\xBF\xBD"
     "b\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"TabAndBlanksKept", u"a\t b", "a\t b"},
};

TEST(HtmlTextTest, EscapeHtmlLeavesNoMarkupCharacter) {
    for (const auto& c : kEscapeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeHtml(c.text), c.expected);
    }
}

// An empty href means that the target must be refused.
struct LinkCase {
    const char* name;
    std::u16string_view target;
    std::optional<std::string_view> href;
};

// The scheme is compared without case but written as it came, so "HTTPS" stays in capitals while
// the blanks before it go. In "%41%zz" the first "%" starts two hex digits and stays; the second
// does not and becomes "%25".
const LinkCase kLinkCases[] = {
    {"Http", u"http://example.com/a?b=1&c=2#x", "http://example.com/a?b=1&amp;c=2#x"},
    {"HttpsUpperCaseScheme", u"  HTTPS://example.com/", "HTTPS://example.com/"},
    {"Mailto", u"mailto:someone@example.com", "mailto:someone@example.com"},
    {"BareWwwGetsScheme", u"www.example.com", "http://www.example.com"},
    {"QuotesAndBracketsEncoded", u"http://e.com/\"><script>'",
     "http://e.com/%22%3E%3Cscript%3E%27"},
    {"BlanksBackslashAndNonAsciiEncoded", u"http://e.com/a b\\\u00E9",
     "http://e.com/a%20b%5C%C3%A9"},
    {"ValidEscapeKeptStrayPercentEncoded", u"http://e.com/%41%zz", "http://e.com/%41%25zz"},
    {"JavascriptRefused", u"javascript:alert(1)", std::nullopt},
    {"JavascriptWithBlanksRefused", u" \tjavascript:alert(1)", std::nullopt},
    {"DataRefused", u"data:text/html,<script>", std::nullopt},
    {"FtpRefused", u"ftp://example.com", std::nullopt},
    {"RelativeRefused", u"page.html", std::nullopt},
    {"SchemeOnlyInsideRefused", u"xhttp://e.com", std::nullopt},
};

TEST(HtmlTextTest, LinkTargetsKeepOnlyWebAndMailSchemesPercentEncoded) {
    for (const auto& c : kLinkCases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> href = SafeLinkHref(c.target);
        // ASSERT ends the test on a mismatch, so c.href is not dereferenced below when it is
        // empty.
        ASSERT_EQ(href.has_value(), c.href.has_value()) << href.value_or("");
        if (href) {
            EXPECT_EQ(*href, *c.href);
            EXPECT_EQ(href->find_first_of("\"'<> \\"), std::string::npos);
        }
    }
}

TEST(HtmlTextTest, CssFontNamesAndPathsKeepASafeCharacterSet) {
    struct Case {
        const char* name;
        std::u16string_view face;
        std::string_view expected;
    };
    // The subset prefix is six characters and a "+", so the name is read from its eighth character
    // on. The breakout case keeps its letters and the digit 1 but none of the punctuation between
    // them.
    const Case cases[] = {
        {"SubsetPrefixDropped", u"ABCDEF+Minion Pro-Bold", "Minion Pro-Bold"},
        {"StyleBreakoutRemoved", u"x;}</style><script>alert(1)</script>",
         "xstylescriptalert1script"},
        {"QuotesAndBackslashRemoved", u"a\"b\\c'd", "abcd"},
        {"BlanksCollapsedAndTrimmed", u"  Two   Words  ", "Two Words"},
        {"NonAsciiRemoved", u"\u5B8B\u4F53", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafeCssFontName(c.face), c.expected);
    }
    EXPECT_EQ(SafeCssFontName(std::u16string(200, u'a')).size(), 63U);
    // A ":" would make the first piece a scheme; "?" and "#" would end the path.
    EXPECT_EQ(EncodeRelativePath("javascript:x_files/image001.jpg"),
              "javascript%3Ax_files/image001.jpg");
    // The accented letter is two UTF-8 bytes and so becomes two escapes. "&" turns into "%26"
    // before the attribute step, which then finds nothing left to escape.
    EXPECT_EQ(EncodeRelativePath("r\xC3\xA9 p?#\"'&_files/a.jpg"),
              "r%C3%A9%20p%3F%23%22%27%26_files/a.jpg");
}

} // namespace
} // namespace Vantrel::QST
