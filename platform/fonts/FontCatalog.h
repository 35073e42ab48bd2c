#pragma once

#include "platform/fonts/InstalledFace.h"

#include <string_view>
#include <vector>

namespace Vantrel::Platform::Fonts {

// The installed fonts as the renderer and the converters see them: the list of faces and the file
// data of a face selected by name. Implemented over fontconfig by FontconfigCatalog; tests inject
// their own. Implementations state their own thread rule.
class FontCatalog {
  public:
    virtual ~FontCatalog() = default;

    // Every installed face, in a stable order (family, weight, slant, full name).
    [[nodiscard]] virtual std::vector<InstalledFace> Faces() const = 0;

    // The whole file of the face that a face name selects: a full name ("Arial Bold"), or a
    // family name with optional " Bold" / " Italic" words. Names of well-known families are
    // served by their metric-compatible substitutes. Throws FontError when no face can be read.
    [[nodiscard]] virtual FaceData ReadFaceData(std::u16string_view faceName) const = 0;

    // The whole file of the dingbat face. Throws FontError when it is not installed.
    [[nodiscard]] virtual std::vector<std::uint8_t> ReadDingbatsFace() const = 0;

  protected:
    FontCatalog() = default;
    FontCatalog(const FontCatalog&) = default;
    FontCatalog& operator=(const FontCatalog&) = default;
};

} // namespace Vantrel::Platform::Fonts
