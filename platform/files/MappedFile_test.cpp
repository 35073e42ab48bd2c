/*
 * Maps small files in a temporary folder and checks content, limits, error codes and ownership.
 * Successful cases compare the mapped bytes with what was written, and failing ones go through
 * MapError, which also checks that the message names the file. Each test has its own folder, so
 * file names can repeat.
 */
#include "platform/files/MappedFile.h"

#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Vantrel::Platform::Files {
namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the data is in the file before a
    // test maps it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string Text(const MappedFile& mapping) {
    const auto bytes = mapping.Bytes();
    return {bytes.begin(), bytes.end()};
}

// The error code a mapping fails with, none when it succeeds.
std::optional<std::error_code> MapError(const std::filesystem::path& file, std::size_t maxBytes) {
    try {
        (void)MappedFile(file, maxBytes);
        return std::nullopt;
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
            << "the message names the file";
        return error.code();
    }
}

TEST(MappedFileTest, GivesTheWholeFileWithinItsSizeLimit) {
    const Testing::TempDir dir;
    const std::string content(10000, 'x');
    WriteFile(dir / "font.bin", content + "end");
    // The file has 10,003 bytes and the limit is the same, so it just fits; a limit of 10,002 must
    // fail.
    const MappedFile mapping(dir / "font.bin", content.size() + 3);
    EXPECT_EQ(Text(mapping), content + "end");
    EXPECT_EQ(MapError(dir / "font.bin", content.size() + 2),
              std::make_error_code(std::errc::file_too_large));

    WriteFile(dir / "empty.bin", "");
    // A limit of zero still admits an empty file, since 0 is not greater than 0.
    EXPECT_TRUE(MappedFile(dir / "empty.bin", 0).Bytes().empty());
}

TEST(MappedFileTest, WhatCannotBeMappedIsAnError) {
    const Testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::filesystem::path file;
        std::errc expected;
    } cases[] = {
        {"Absent", dir / "absent.bin", std::errc::no_such_file_or_directory},
        {"Folder", dir.Path(), std::errc::invalid_argument},
        {"PipeDoesNotWaitForAWriter", dir / "pipe", std::errc::invalid_argument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 1 MiB is far above what these cases need, so size cannot be the cause of
        // the error.
        EXPECT_EQ(MapError(c.file, 1u << 20), std::make_error_code(c.expected));
    }
}

// Package managers replace a file by renaming a new one over it; a mapping made before keeps
// the old content whole.
TEST(MappedFileTest, KeepsTheOldContentWhenANewFileIsRenamedOverIt) {
    const Testing::TempDir dir;
    WriteFile(dir / "font.bin", "old content");
    const MappedFile mapping(dir / "font.bin", 100);
    WriteFile(dir / "font.new", "new");
    // The name now leads to another file, while the mapping still holds the first one; a fresh
    // mapping by name sees the new content.
    std::filesystem::rename(dir / "font.new", dir / "font.bin");
    EXPECT_EQ(Text(mapping), "old content");
    EXPECT_EQ(Text(MappedFile(dir / "font.bin", 100)), "new");
}

TEST(MappedFileTest, MovesHandOverTheMapping) {
    const Testing::TempDir dir;
    WriteFile(dir / "a.bin", "first");
    WriteFile(dir / "b.bin", "second");
    MappedFile a(dir / "a.bin", 100);
    MappedFile moved(std::move(a));
    EXPECT_TRUE(a.Bytes().empty()); // a moved-from mapping holds nothing
    EXPECT_EQ(Text(moved), "first");
    MappedFile b(dir / "b.bin", 100);
    // The target already holds the first mapping, so this covers releasing one mapping before
    // taking another.
    moved = std::move(b);
    EXPECT_EQ(Text(moved), "second");
    EXPECT_TRUE(b.Bytes().empty());
}

} // namespace
} // namespace Vantrel::Platform::Files
