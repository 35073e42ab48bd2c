#pragma once

#include "platform/fonts/FontCatalog.h"

#include <filesystem>
#include <memory>

struct _FcConfig;

namespace Vantrel::Platform::Fonts {

// The installed fonts through fontconfig, in place of the platform's font enumeration and font
// data calls. The face list is taken once, at construction, like the product's installed-font
// table: fonts installed later are not seen. Owns its fontconfig configuration; one thread at a
// time. Construction throws FontError when fontconfig cannot load its configuration.
class FontconfigCatalog final : public FontCatalog {
  public:
    // fontconfig's default configuration, which honours FONTCONFIG_FILE.
    FontconfigCatalog();
    // Only the given configuration file: tests pin their fonts this way.
    explicit FontconfigCatalog(const std::filesystem::path& configFile,
                               std::size_t maxFileBytes = kMaxFontFileBytes);
    ~FontconfigCatalog() override;
    FontconfigCatalog(const FontconfigCatalog&) = delete;
    FontconfigCatalog& operator=(const FontconfigCatalog&) = delete;

    [[nodiscard]] std::vector<InstalledFace> Faces() const override { return faces; }
    [[nodiscard]] FaceData ReadFaceData(std::u16string_view faceName) const override;
    [[nodiscard]] std::vector<std::uint8_t> ReadDingbatsFace() const override;

  private:
    struct ConfigDestroy {
        void operator()(_FcConfig* config) const noexcept;
    };

    [[nodiscard]] const InstalledFace* FindByFullName(std::u16string_view fullName) const;
    [[nodiscard]] const InstalledFace*
    FindInFamily(std::u16string_view family, bool bold, bool italic) const;
    [[nodiscard]] InstalledFace
    MatchClosest(std::u16string_view family, bool bold, bool italic) const;
    [[nodiscard]] FaceData Read(const InstalledFace& face) const;

    std::unique_ptr<_FcConfig, ConfigDestroy> config;
    std::size_t maxFileBytes;
    std::vector<InstalledFace> faces;
};

} // namespace Vantrel::Platform::Fonts
