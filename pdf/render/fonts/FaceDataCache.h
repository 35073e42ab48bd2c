#pragma once

#include "platform/fonts/FontCatalog.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

// The bytes of one font file, shared by the faces opened from them.
using SharedFontBytes = std::shared_ptr<const Platform::Fonts::FontFileBytes>;

// The installed faces' file data for one document's font manager: a face name is read through
// the catalog once, and every font record that substitutes the same installed file shares one
// copy of its bytes (a page's direct font dictionaries are records of their own, so a long
// document would otherwise read and hold the same file once per page). Entries hold the bytes
// weakly: the records that opened a face own them, and a file no record holds any more is read
// again when it is next asked for. At most kMaxEntries names and files are remembered; past
// that, forgotten entries go first and then all. The catalog is borrowed and must give the same
// answer for the same name, as a catalog whose face list is fixed does. One thread; throws what
// the catalog throws (FontError) and bad_alloc.
class FaceDataCache {
  public:
    // Far more installed faces than any document substitutes.
    static constexpr std::size_t kMaxEntries = 256;

    struct S_SharedFace {
        SharedFontBytes bytes;
        std::int32_t faceIndex = 0;
    };

    explicit FaceDataCache(const Platform::Fonts::FontCatalog& catalog) : catalog(catalog) {}

    // The file of the face the catalog selects for `faceName`, and the face's index in it.
    [[nodiscard]] S_SharedFace Face(std::u16string_view faceName);
    // The file of the dingbat face.
    [[nodiscard]] SharedFontBytes Dingbats();

  private:
    struct S_NameEntry {
        std::weak_ptr<const Platform::Fonts::FontFileBytes> bytes;
        std::int32_t faceIndex = 0;
    };

    [[nodiscard]] SharedFontBytes Share(const std::filesystem::path& file,
                                        Platform::Fonts::FontFileBytes bytes);

    const Platform::Fonts::FontCatalog& catalog;
    std::unordered_map<std::u16string, S_NameEntry> byName;
    std::unordered_map<std::string, std::weak_ptr<const Platform::Fonts::FontFileBytes>> byFile;
    std::weak_ptr<const Platform::Fonts::FontFileBytes> dingbats;
};

} // namespace Vantrel::QST
