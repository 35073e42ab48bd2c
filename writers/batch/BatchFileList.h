#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

namespace Vantrel::QST {

// The files of a batch: absolute paths kept sorted (byte order of their text), each once.
// Files are told apart by their exact path after it is made absolute and lexically normal
// ("a/./b.pdf" is "a/b.pdf"), never by a prefix or the letter case: "a.pdf" and
// "a.pdf.old.pdf" are two entries. A plain value.
class C_BatchFileList {
  public:
    // Adds a file; false (nothing added) for an empty path or one already listed.
    bool Add(const std::filesystem::path& file);
    // Removes the entries at these indexes (any order, repeats and indexes past the end
    // ignored).
    void Remove(std::span<const std::size_t> indexes);
    void Clear() { files.clear(); }

    [[nodiscard]] std::span<const std::filesystem::path> Files() const { return files; }
    [[nodiscard]] std::size_t Size() const { return files.size(); }
    [[nodiscard]] bool Empty() const { return files.empty(); }
    [[nodiscard]] bool Contains(const std::filesystem::path& file) const;

    // The form a path is listed in.
    [[nodiscard]] static std::filesystem::path Normal(const std::filesystem::path& file);

  private:
    std::vector<std::filesystem::path> files;
};

} // namespace Vantrel::QST
