#pragma once

#include "platform/zip/ZipWriter.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantrel::Platform::Zip {

// Writes an OpenDocument package (ODT, ODS, ODP, ODG): the "mimetype" entry first, stored and
// without an extra field (readers find the type at byte 38 of the file), then the parts in the
// order added, and at Finish "META-INF/manifest.xml" listing "/" with the package's type and
// exactly the parts added. Failures stick as in ZipWriter; an unfinished package never reaches
// the target. Move-only, one thread; nothing throws but std::bad_alloc.
class OdfPackageWriter {
  public:
    OdfPackageWriter(const std::filesystem::path& target, std::string_view mimeType);

    [[nodiscard]] const ZipResult& Status() const { return zip.Status(); }

    // A part of media type "text/xml" (content.xml, styles.xml, meta.xml, settings.xml).
    [[nodiscard]] ZipResult AddXml(std::string_view name, std::string_view xml);
    // Any other part (a picture, a thumbnail) with its media type; "mimetype" and the manifest
    // are the writer's own and refused, as are names added before. JPEG and PNG parts are
    // stored, the rest deflated.
    [[nodiscard]] ZipResult
    AddFile(std::string_view name, std::string_view bytes, std::string_view mediaType);

    [[nodiscard]] ZipResult Finish();

  private:
    [[nodiscard]] ZipResult AddPart(std::string_view name,
                                    std::string_view bytes,
                                    std::string_view mediaType,
                                    ZipMethod method);

    ZipWriter zip;
    std::string mimeType;
    std::vector<std::pair<std::string, std::string>> parts; // name, media type
};

// The manifest text for a package of `mimeType` holding `parts` (name, media type), with every
// value escaped for an XML attribute.
[[nodiscard]] std::string
OdfManifestXml(std::string_view mimeType,
               const std::vector<std::pair<std::string, std::string>>& parts);

} // namespace Vantrel::Platform::Zip
