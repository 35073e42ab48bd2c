/*
 * Runs ShouldRunOcr over a table of cases that covers each rule and the order in which the rules
 * win over each other.
 */
#include "convert/layout/ShouldRunOcr.h"

#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestDocument;

TEST(ShouldRunOcrTest, DecidesByModeDocumentAndPage) {
    struct Case {
        const char* name;
        bool unattended;
        std::int32_t mode;
        bool imageDocument;
        bool convertImagePages;
        std::uint8_t pageKind;
        bool expected;
    };
    // Several rows differ from another in one value, which pins the rule for that value. The
    // picture-only page of an image document is true in mode 1, and turns false when unattended or
    // when image pages are converted as pictures. With mode 0 that last option has no effect: the
    // row passes the tests for 2, 3 and 1, and pageKind 2 makes it true.
    const Case cases[] = {
        {"always, even a text page", false, 2, false, false, 1, true},
        {"always, but unattended", true, 2, true, false, 2, false},
        {"never", false, 3, true, false, 2, false},
        {"image pages of a PDF", false, 1, false, false, 2, false},
        {"picture-only page of an image document", false, 1, true, false, 2, true},
        {"text page of an image document", false, 1, true, false, 1, false},
        {"page with graphics of an image document", false, 1, true, false, 3, false},
        {"image pages converted as pictures", false, 1, true, true, 2, false},
        {"unknown mode, picture-only image page", false, 0, true, true, 2, true},
        {"unattended image page", true, 1, true, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is a global, so each case sets it, through an object that lives to the end of
        // the loop body and so covers the call.
        const ScopedSwitch unattended(g_bUnattendedConversion,
                                      static_cast<std::uint8_t>(c.unattended ? 1 : 0));
        TestDocument document;
        document.options.OCR_mode = c.mode;
        document.options.bConvertImagePages = c.convertImagePages;
        document.imageDocument = c.imageDocument ? 1 : 0;
        S_FixedPosSize_PageContent page = MakePageContent();
        page.pageKind = c.pageKind;
        // EXPECT_EQ does not end the test, so the remaining cases still run after a failure, and
        // the trace names the case.
        EXPECT_EQ(ShouldRunOcr(document, page), c.expected);
    }
}

} // namespace

} // namespace Vantrel::QST
