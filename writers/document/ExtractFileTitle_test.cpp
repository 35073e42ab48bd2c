/*
 * Checks the extracted title against a table of paths that covers dotted folders, a leading dot, a
 * trailing slash and an empty path.
 */
#include "writers/document/ExtractFileTitle.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

TEST(ExtractFileTitleTest, TheNameWithoutFolderAndLastExtension) {
    struct Case {
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"/home/u/report.final.pdf", "report.final"},
        {"/home/u.v/readme", "readme"},
        {"notes.txt", "notes"},
        {"/home/u/.profile", ""},
        {"/home/u/folder/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Puts the path into failure messages, since all rows share one assertion.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileTitle(c.path), c.title);
    }
}

} // namespace

} // namespace Vantrel::QST
