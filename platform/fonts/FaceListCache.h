#pragma once

#include "platform/fonts/InstalledFace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::Platform::Fonts {

// A saved copy of the installed-face list, kept with the state of everything the list was made
// from: fontconfig spends milliseconds reading its configuration in every process, most of a
// short conversion's start, while the list it yields changes only when fonts or configuration
// do. The copy is given back only while every source (configuration files and the folders they
// lie in, font folders, fontconfig's cache folders) has the same kind, size and modification
// time and the environment variables that steer fontconfig hold the same values; anything else
// counts as changed, so a stale list is never used. The file is the user's own but is read as
// untrusted: bounded in size, every field checked, anything malformed ignored. Saving replaces
// the file whole (ReplaceFileContents); failures to save are ignored, as the list can always be
// made again. One thread per object; processes may share the file.
class FaceListCache {
  public:
    // Files larger than this are not read.
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    explicit FaceListCache(std::filesystem::path file);

    // The saved faces when the file is well formed and no source changed since it was saved.
    [[nodiscard]] std::optional<std::vector<InstalledFace>> Load() const;
    // Saves the faces with the present state of `sources` (paths; missing ones are recorded as
    // missing, so their appearing counts as a change) and of the environment.
    void Save(const std::vector<std::filesystem::path>& sources,
              const std::vector<InstalledFace>& faces) const;

  private:
    std::filesystem::path file;
};

// The cache file of the user's installed-face list: $XDG_CACHE_HOME/vantrel/installed-faces,
// else ~/.cache/vantrel/installed-faces; empty when neither variable names an absolute folder.
[[nodiscard]] std::filesystem::path DefaultFaceListCacheFile();

} // namespace Vantrel::Platform::Fonts
