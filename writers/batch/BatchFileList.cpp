/*
 * Keeps the batch's paths in one sorted vector: Add and Contains bring a path to the same normal
 * form and look it up by binary search, so each insertion preserves both the order and the
 * uniqueness.
 */
#include "writers/batch/BatchFileList.h"

#include <algorithm>

namespace Vantrel::QST {

std::filesystem::path C_BatchFileList::Normal(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    // On an error absolute() gives an empty path; the path as passed in is then used.
    if (absolute.empty()) {
        absolute = file;
    }
    return absolute.lexically_normal();
}

bool C_BatchFileList::Contains(const std::filesystem::path& file) const {
    return std::binary_search(files.begin(), files.end(), Normal(file));
}

bool C_BatchFileList::Add(const std::filesystem::path& file) {
    if (file.empty()) {
        return false;
    }
    const std::filesystem::path normal = Normal(file);
    const auto at = std::lower_bound(files.begin(), files.end(), normal);
    if (at != files.end() && *at == normal) {
        return false;
    }
    files.insert(at, normal);
    return true;
}

void C_BatchFileList::Remove(std::span<const std::size_t> indexes) {
    std::vector<std::size_t> sorted(indexes.begin(), indexes.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Goes from the highest index down, so an erasure does not shift the entries still to be
    // removed. With repeats left in, {1, 1} would also take the entry that moved into place 1.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (*it < files.size()) {
            files.erase(files.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    }
}

} // namespace Vantrel::QST
