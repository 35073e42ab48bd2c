/*
 * Replaces a file's content by filling a temporary file beside it and committing that over the
 * target. The target's name is touched only in the last step, so an earlier failure leaves it
 * alone.
 */
#include "platform/files/ReplaceFileContents.h"

#include "platform/files/TemporaryFile.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace Vantrel::Platform::Files {

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {errno, std::generic_category()};
        }
        // After a short write only the rest is sent: 4 of 10 bytes written leaves 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    const std::unique_ptr<TemporaryFile> temporary = TemporaryFile::CreateBeside(file, error);
    if (!temporary) {
        return error;
    }
    if ((error = WriteAll(temporary->Fd(), bytes))) {
        return error;
    }
    return temporary->CommitTo(file);
}

} // namespace Vantrel::Platform::Files
