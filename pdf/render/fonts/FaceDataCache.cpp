/*
 * Lets font records share the bytes of installed font files instead of each holding a copy. The
 * cache keeps weak references only, so the bytes are freed when the last holder lets go and are
 * read again on the next request. Face looks up by name first, then passes what it read to Share,
 * which looks up by file.
 */
#include "pdf/render/fonts/FaceDataCache.h"

namespace Vantrel::QST {
namespace {

// Forgets the entries whose bytes no record holds any more, and all of them when that is not
// enough to add one.
template <typename Map, typename Expired>
void MakeRoom(Map& entries, std::size_t bound, Expired expired) {
    if (entries.size() < bound) {
        return;
    }
    std::erase_if(entries, expired);
    if (entries.size() >= bound) {
        // This drops live entries too. Their holders keep the bytes, but a later request may
        // create a second copy.
        entries.clear();
    }
}

} // namespace

SharedFontBytes FaceDataCache::Share(const std::filesystem::path& file,
                                     Platform::Fonts::FontFileBytes bytes) {
    if (file.empty()) {
        // A catalog that names no file cannot say which faces are the same file.
        return std::make_shared<const Platform::Fonts::FontFileBytes>(std::move(bytes));
    }
    const std::string key = file.string();
    if (const auto found = byFile.find(key); found != byFile.end()) {
        if (SharedFontBytes held = found->second.lock()) {
            // The bytes just passed in are discarded in favour of the copy already held.
            return held;
        }
    }
    MakeRoom(byFile, kMaxEntries, [](const auto& entry) { return entry.second.expired(); });
    auto shared = std::make_shared<const Platform::Fonts::FontFileBytes>(std::move(bytes));
    byFile.insert_or_assign(key, shared);
    return shared;
}

FaceDataCache::S_SharedFace FaceDataCache::Face(std::u16string_view faceName) {
    const std::u16string name(faceName);
    if (const auto found = byName.find(name); found != byName.end()) {
        if (SharedFontBytes held = found->second.bytes.lock()) {
            return {std::move(held), found->second.faceIndex};
        }
    }
    Platform::Fonts::FaceData data = catalog.ReadFaceData(faceName);
    // Two names can lead to one file: they share its bytes and differ only in the face index.
    S_SharedFace face{Share(data.face.file, std::move(data.bytes)), data.face.faceIndex};
    MakeRoom(byName, kMaxEntries, [](const auto& entry) { return entry.second.bytes.expired(); });
    // Assigns as well as inserts, because an expired entry may still sit under this name.
    byName.insert_or_assign(name, S_NameEntry{face.bytes, face.faceIndex});
    return face;
}

SharedFontBytes FaceDataCache::Dingbats() {
    if (SharedFontBytes held = dingbats.lock()) {
        return held;
    }
    auto shared = std::make_shared<const Platform::Fonts::FontFileBytes>(
        Platform::Fonts::FontFileBytes(catalog.ReadDingbatsFace()));
    dingbats = shared;
    return shared;
}

} // namespace Vantrel::QST
