#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Vantrel::QST::CMaps {

// Where CMap files are found by name: folder A, the "CMaps" folder beside the program (the build
// and the installation make it a link to the predefined CMaps of the system, which keeps them
// in one folder per character collection, "Adobe-Japan1/90ms-RKSJ-H"), then folder B, the
// "CMaps" folder in the user's data folder, where downloaded maps are written. A name is looked
// up as A/name, then A/<collection>/name, then B/name, B/<collection>/name. Either folder may be
// empty (not searched). Plain data; any thread.
class CMapFolders {
  public:
    // Collection folders searched below one CMap folder; the system has eight.
    static constexpr std::size_t kMaxCollections = 64;

    CMapFolders() = default;
    CMapFolders(std::filesystem::path programFolder, std::filesystem::path userFolder)
        : programFolder(std::move(programFolder)), userFolder(std::move(userFolder)) {}

    // Folder A beside the running program and folder B from XDG_DATA_HOME or HOME (not created
    // here); B is empty when neither names an absolute folder.
    [[nodiscard]] static CMapFolders FromEnvironment();

    // The file of a CMap name, or nullopt when the name is not a safe CMap name (IsSafeCMapName)
    // or no folder holds a regular file of that name.
    [[nodiscard]] std::optional<std::filesystem::path> Find(std::string_view name) const;

    [[nodiscard]] const std::filesystem::path& ProgramFolder() const { return programFolder; }
    [[nodiscard]] const std::filesystem::path& UserFolder() const { return userFolder; }

  private:
    std::filesystem::path programFolder;
    std::filesystem::path userFolder;
};

// The bytes of a CMap file, at most `maxBytes`; nullopt when it cannot be read or is larger.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
ReadCMapFile(const std::filesystem::path& file, std::int64_t maxBytes);

} // namespace Vantrel::QST::CMaps
