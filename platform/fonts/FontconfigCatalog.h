#pragma once

#include "platform/fonts/FaceListCache.h"
#include "platform/fonts/FontCatalog.h"

#include <filesystem>
#include <memory>

struct _FcConfig;

namespace Vantrel::Platform::Fonts {

// The installed fonts through fontconfig: the face list and the file data of a face. The face
// list is taken once, when the configuration is loaded, as the renderer's installed-font table
// is: fonts installed later are not seen. Owns its fontconfig configuration;
// one thread at a time.
class FontconfigCatalog final : public FontCatalog {
  public:
    // fontconfig's default configuration, which honours FONTCONFIG_FILE. It is loaded on the
    // first call that needs it, not here: loading it reads every configuration file and takes
    // milliseconds that a document whose fonts need no installed face never has to spend.
    // The face list it yields is saved in the user's cache (DefaultFaceListCacheFile) and taken
    // from there while no source of it changed (FaceListCache.h); the configuration itself is
    // then loaded only for a name no installed face answers.
    // The first call that loads it throws FontError when fontconfig cannot load it.
    FontconfigCatalog();
    // The same with the face list saved in `faceList` (a cache of no file saves nothing).
    explicit FontconfigCatalog(FaceListCache faceList);
    // Only the given configuration file, loaded here: tests pin their fonts this way.
    // Throws FontError when the file cannot be loaded.
    explicit FontconfigCatalog(const std::filesystem::path& configFile,
                               std::size_t maxFileBytes = kMaxFontFileBytes);
    ~FontconfigCatalog() override;
    FontconfigCatalog(const FontconfigCatalog&) = delete;
    FontconfigCatalog& operator=(const FontconfigCatalog&) = delete;

    [[nodiscard]] std::vector<InstalledFace> Faces() const override { return Loaded(); }
    [[nodiscard]] FaceData ReadFaceData(std::u16string_view faceName) const override;
    [[nodiscard]] std::vector<std::uint8_t> ReadDingbatsFace() const override;

  private:
    struct ConfigDestroy {
        void operator()(_FcConfig* config) const noexcept;
    };

    // The face list, from the saved copy or with the default configuration loaded first.
    [[nodiscard]] const std::vector<InstalledFace>& Loaded() const;
    // The configuration, the default one loaded when it is not yet.
    [[nodiscard]] _FcConfig* Config() const;
    [[nodiscard]] const InstalledFace* FindByFullName(std::u16string_view fullName) const;
    [[nodiscard]] const InstalledFace*
    FindInFamily(std::u16string_view family, bool bold, bool italic) const;
    [[nodiscard]] InstalledFace
    MatchClosest(std::u16string_view family, bool bold, bool italic) const;
    [[nodiscard]] FaceData Read(const InstalledFace& face) const;

    mutable std::unique_ptr<_FcConfig, ConfigDestroy> config;
    std::size_t maxFileBytes;
    FaceListCache faceList;
    // Filled by the first Loaded() of a default catalog.
    mutable std::vector<InstalledFace> faces;
    mutable bool listed = false;
};

} // namespace Vantrel::Platform::Fonts
