#pragma once

#include "platform/fonts/FontFileBytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::Platform::Fonts {

// Face names travel in 64-unit buffers (63 units and the terminator) wherever the page model and
// the writers keep them; every name this layer hands out is cut to that many units.
inline constexpr std::size_t kFaceNameUnits = 64;
inline constexpr std::size_t kMaxFaceNameUnits = kFaceNameUnits - 1;

// Font files above this size are refused: the largest packaged CJK faces stay under 32 MiB, so
// twice that leaves room without letting a stray file fill memory.
inline constexpr std::size_t kMaxFontFileBytes = 64u * 1024u * 1024u;

enum class FaceFormat {
    TrueType, // sfnt with glyf outlines
    OpenType, // sfnt with CFF outlines ("OTTO")
    Other,    // Type 1, bitmap and everything else FreeType might read
};

// One installed face as the enumeration reports it.
struct InstalledFace {
    std::u16string fullName;   // e.g. "Liberation Serif Bold"; at most kMaxFaceNameUnits
    std::u16string familyName; // the family that selects the face, e.g. "Liberation Serif"
    std::int32_t weight = 400; // CSS/OS2 scale: 400 regular, 700 bold
    bool italic = false;
    bool inCollection = false; // the file is a TrueType collection
    FaceFormat format = FaceFormat::Other;
    std::filesystem::path file;
    std::int32_t faceIndex = 0;

    [[nodiscard]] bool IsSfnt() const noexcept {
        return format == FaceFormat::TrueType || format == FaceFormat::OpenType;
    }
};

// The whole file of one face, as the font manager reads an installed font's data.
struct FaceData {
    FontFileBytes bytes;
    InstalledFace face; // the face that was chosen for the requested name
};

} // namespace Vantrel::Platform::Fonts
