#pragma once

#include <filesystem>
#include <memory>
#include <system_error>

namespace Vantrel::Platform::Files {

// A new file beside a target, for writing a user's file without touching it until the new
// content is complete: created exclusively (O_EXCL, O_NOFOLLOW) under an unpredictable name
// ".<target>.<random>.tmp" in the target's folder, so a rename over the target stays on one
// file system. Unless committed, the file is removed when the object goes away. One owner, one
// thread; nothing throws but std::bad_alloc.
class TemporaryFile {
  public:
    // The open temporary file, or nullptr with the reason in `error` (a missing folder, no
    // permission, a target name that is empty).
    [[nodiscard]] static std::unique_ptr<TemporaryFile>
    CreateBeside(const std::filesystem::path& target, std::error_code& error);
    TemporaryFile(int fd, std::filesystem::path path);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The descriptor, open for writing (and reading), until Commit.
    [[nodiscard]] int Fd() const { return fd; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

    // Flushes the file to disk, gives it the permission bits of an existing target (a new one
    // keeps 0666 less the umask), closes it and renames it over the target. On failure the
    // temporary file is removed (when the object goes) and the target is as it was.
    [[nodiscard]] std::error_code CommitTo(const std::filesystem::path& target);

  private:
    int fd;
    std::filesystem::path path;
    bool kept = false;
};

} // namespace Vantrel::Platform::Files
