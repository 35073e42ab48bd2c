#pragma once

#include <string>
#include <string_view>

namespace Vantrel::Platform::Fonts {

// A face name taken apart the way the converters compose them: a family followed by the style
// words " Bold" and/or " Italic" ("Times New Roman Bold Italic").
struct FaceRequest {
    std::u16string family;
    bool bold = false;
    bool italic = false;
};

// Splits trailing " Bold", " Italic", " Bold Italic" (and " Oblique", which the converters never
// compose but PDF-derived names carry) off a face name. Comparison ignores ASCII case.
[[nodiscard]] FaceRequest ParseFaceName(std::u16string_view faceName);

// The installed family that stands in for a family that documents name but Linux does not ship:
// metric-compatible faces from fonts-liberation2 and fonts-urw-base35, DejaVu for the wide
// Unicode face. Returns the family unchanged when it has no substitute.
[[nodiscard]] std::u16string SubstituteFamily(std::u16string_view family);

// The name cut to kMaxFaceNameUnits units, never between the two halves of a surrogate pair.
[[nodiscard]] std::u16string BoundFaceName(std::u16string_view name);

// ASCII-case-insensitive equality: documents and templates spell face names in any case.
[[nodiscard]] bool FaceNamesEqual(std::u16string_view a, std::u16string_view b) noexcept;

} // namespace Vantrel::Platform::Fonts
