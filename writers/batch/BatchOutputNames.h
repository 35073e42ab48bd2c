#pragma once

#include <filesystem>
#include <set>
#include <string_view>

namespace Vantrel::QST {

// The output names of one batch run: "<folder>/<title><extension>", and when that name is
// already taken "<title> (2)<extension>", " (3)" and so on. A name is taken when an earlier
// file of the same run was given it (outputs never overwrite each other) or, unless the run
// replaces existing files, when something of that name exists in the folder (it is kept).
// A name given without replacing is reserved at once by creating an empty file exclusively,
// so that no other program takes it between the choice and the writing; Release removes
// that placeholder when the conversion wrote nothing. One thread.
class C_BatchOutputNames {
  public:
    C_BatchOutputNames(std::filesystem::path folder, bool replaceExisting);

    // The name for a file of this title; throws std::runtime_error when no name can be
    // reserved (the folder cannot be written, or a thousand names are taken).
    [[nodiscard]] std::filesystem::path Take(const std::filesystem::path& title,
                                             std::string_view extension);
    // After a conversion that wrote nothing: the placeholder of `name` goes (when it is
    // still the empty file made for it); the name stays taken for the run.
    void Release(const std::filesystem::path& name);

  private:
    [[nodiscard]] bool Reserve(const std::filesystem::path& candidate);

    std::filesystem::path folder;
    bool replaceExisting;
    std::set<std::filesystem::path> given;
    std::set<std::filesystem::path> placeholders;
};

// The title a batch names a file's output after: its name without folder and extension.
[[nodiscard]] std::filesystem::path ExtractFileTitle(const std::filesystem::path& file);

} // namespace Vantrel::QST
