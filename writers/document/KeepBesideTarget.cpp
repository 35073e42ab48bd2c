#include "writers/document/KeepBesideTarget.h"

#include <string>
#include <system_error>

namespace Vantrel::QST {

namespace {

// Names beside the target that a kept file may take.
constexpr int kKeptNames = 9;

} // namespace

std::filesystem::path KeepBesideTarget(const std::filesystem::path& file,
                                       const std::filesystem::path& target,
                                       std::string_view extension) {
    for (int n = 1; n <= kKeptNames; ++n) {
        std::filesystem::path beside = target;
        beside.replace_filename(target.stem().string() +
                                (n == 1 ? std::string() : " (" + std::to_string(n) + ")") +
                                std::string(extension));
        std::error_code error;
        // copy_file without overwrite creates the new file exclusively.
        if (std::filesystem::copy_file(file, beside, std::filesystem::copy_options::none, error)) {
            std::filesystem::remove(file, error);
            return beside;
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return file;
}

} // namespace Vantrel::QST
