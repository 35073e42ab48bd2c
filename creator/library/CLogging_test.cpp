/*
 * Checks what the logger writes and whether it writes at all. The line table calls FormatLogLine
 * directly and needs no callback, while the level test goes through a CLogging object and counts
 * what reaches Collect. Callback and minimum level are process-wide, so the fixture empties the
 * collected lines before a test and puts both settings back after it.
 */
#include "creator/library/CLogging.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::KRD {
namespace {

// Global because the callback gets the line and no context pointer.
std::vector<std::u16string> gLines;

void Collect(const char16_t* line) {
    gLines.emplace_back(line);
}

void Throwing(const char16_t*) {
    throw 42;
}

// Cuts each UTF-16 unit to one char, which is exact only for ASCII, the range of the lines
// compared here.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class CLoggingTest : public ::testing::Test {
  protected:
    void SetUp() override { gLines.clear(); }
    void TearDown() override { SetLogCallback(nullptr, 2); }
};

// The parts of a line in their order, each present only when it has something to say.
TEST_F(CLoggingTest, LineTable) {
    const int sender = 0;
    const std::string id = [&] {
        char buffer[32];
        // Eight digits are a minimum: a longer address is printed in full, so the sender part has
        // no fixed width.
        std::snprintf(buffer, sizeof buffer, "SenderID: 0x%08lx",
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&sender)));
        return std::string(buffer);
    }();
    struct Case {
        const char* name;
        unsigned level;
        const char16_t* text;
        CError error;
        std::string expected; // after the sender part; empty: no line
    };
    // SEC is the error number in hex: EACCES is 13, hence 0x0000000d, and 70000 is 0x00011170, for
    // which no system text is expected.
    const Case cases[] = {
        {"PlainInfo", 0, u"CZAROdadazo::PS2PDF: done", {}, ": INFO: CZAROdadazo::PS2PDF: done"},
        {"WarningWithAll",
         1,
         u"step",
         {TRN::kFileIoError, 0x146B0E, ENOENT},
         ": WARNING: step: No such file or directory: EEC = 0x00146b0e: SEC = 0x00000002"},
        {"NoMessageForSec",
         2,
         u"gs",
         {TRN::kProcessReturnedError, 0x146B12, 70000},
         ": ERROR: gs: EEC = 0x00146b12: SEC = 0x00011170"},
        {"SecWithoutEec",
         2,
         u"copy",
         {TRN::kCannotCopyFile, 0, EACCES},
         ": ERROR: copy: Permission denied: SEC = 0x0000000d"},
        {"NullText", 2, nullptr, {TRN::kAbortedByCaller, 0x140102, 0}, ": ERROR: EEC = 0x00140102"},
        {"BadLevel", 3, u"x", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string line = FormatLogLine(&sender, c.level, c.text, c.error);
        EXPECT_EQ(Narrow(line), c.expected.empty() ? "" : id + c.expected);
    }
    const std::u16string longText(5000, u'x');
    EXPECT_EQ(FormatLogLine(&sender, 0, longText.c_str(), {}).size(), kMaxLogLineChars);
}

TEST_F(CLoggingTest, MinimumLevelAndCallback) {
    CLogging logger;
    logger.Error(u"dropped: no callback", {});
    EXPECT_TRUE(gLines.empty());
    struct Case {
        unsigned minimum;
        std::size_t lines;
    };
    // With minimum 1 the warning and the error pass and the info is dropped, hence 2 lines;
    // minimum 3 lies above the error level and silences all three.
    for (const Case c : {Case{2, 1}, Case{0, 3}, Case{1, 2}, Case{3, 0}}) {
        SCOPED_TRACE(c.minimum);
        gLines.clear();
        SetLogCallback(Collect, c.minimum);
        logger.Info(u"i", {});
        logger.WarningText("w");
        logger.Error(u"e", {});
        EXPECT_EQ(gLines.size(), c.lines);
    }
    // Error is noexcept, so an exception escaping it would end the test program; getting past the
    // next line is the check.
    SetLogCallback(Throwing, 0);
    logger.Error(u"a callback that throws costs only its line", {});
    SetLogCallback(nullptr, 0);
    gLines.clear();
    logger.Error(u"off", {});
    EXPECT_TRUE(gLines.empty());
}

} // namespace
} // namespace Vantrel::KRD
