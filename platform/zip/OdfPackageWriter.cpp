/*
 * Builds an OpenDocument package on top of the zip writer. The constructor writes the type entry,
 * each added part goes through AddPart, which writes it and remembers its name and media type, and
 * Finish turns that list into the manifest as the last entry. The zip writer's status is the
 * shared failure state: each step looks at it first, and input refused here is reported through
 * Abandon so that it sticks as well.
 */
#include "platform/zip/OdfPackageWriter.h"

#include "platform/text/XmlText.h"

namespace Vantrel::Platform::Zip {

namespace {

// A zip local header has 30 fixed bytes; these 8 bytes of name bring the content to offset 38 when
// there is no extra field.
constexpr std::string_view kMimetypeName = "mimetype";
constexpr std::string_view kManifestName = "META-INF/manifest.xml";

// Control characters other than tab, newline and carriage return cannot appear in XML 1.0 at
// all, escaped or not.
bool IsXmlText(std::string_view text) {
    for (const char c : text) {
        // The cast keeps UTF-8 bytes from 0x80 up from counting as control characters where char
        // is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

// Manifest values are attributes: their tabs and line breaks are character references, which
// the reader's attribute normalisation keeps.
constexpr Platform::S_XmlEscaping kAttributeEscaping{Platform::XmlApostrophe::Literal,
                                                     Platform::XmlLineControls::CharacterReference};

void AppendEscaped(std::string& out, std::string_view value) {
    Platform::AppendXmlText(out, value, kAttributeEscaping);
}

void AppendFileEntry(std::string& out, std::string_view path, std::string_view mediaType) {
    out += " <manifest:file-entry manifest:full-path=\"";
    AppendEscaped(out, path);
    out += "\" manifest:media-type=\"";
    AppendEscaped(out, mediaType);
    out += "\"/>\n";
}

} // namespace

std::string OdfManifestXml(std::string_view mimeType,
                           const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<manifest:manifest "
                      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                      "manifest:version=\"1.2\">\n";
    // The entry "/" stands for the package itself and carries its type; the parts follow in the
    // order given.
    xml += " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
           "manifest:media-type=\"";
    AppendEscaped(xml, mimeType);
    xml += "\"/>\n";
    for (const auto& [name, mediaType] : parts) {
        AppendFileEntry(xml, name, mediaType);
    }
    xml += "</manifest:manifest>\n";
    return xml;
}

// The type is kept in a member because Finish needs it again for the manifest. The result of
// adding the type entry is dropped, since a failure stays in the zip writer's status.
OdfPackageWriter::OdfPackageWriter(const std::filesystem::path& target, std::string_view mimeType)
    : zip(target), mimeType(mimeType) {
    if (!zip.Status()) {
        return;
    }
    // The type ends up in the manifest, where a control character would make the XML unreadable,
    // so it is checked before anything is written.
    if (mimeType.empty() || !IsXmlText(mimeType)) {
        zip.Abandon("Invalid package type for " + target.string());
        return;
    }
    (void)zip.AddEntry(kMimetypeName, mimeType, ZipMethod::Store);
}

ZipResult OdfPackageWriter::AddXml(std::string_view name, std::string_view xml) {
    return AddPart(name, xml, "text/xml", ZipMethod::Deflate);
}

ZipResult OdfPackageWriter::AddFile(std::string_view name,
                                    std::string_view bytes,
                                    std::string_view mediaType) {
    // JPEG and PNG data are compressed already: deflating them again costs time and gains
    // nothing, so they are stored as they are.
    const std::string_view type = mediaType.substr(0, mediaType.find(';'));
    // Parameters were cut off above, so "image/png;x=1" counts as "image/png". The comparison is
    // case-sensitive: "image/PNG" is deflated, which costs only time.
    const bool compressed = type == "image/jpeg" || type == "image/png";
    return AddPart(name, bytes, mediaType, compressed ? ZipMethod::Store : ZipMethod::Deflate);
}

ZipResult OdfPackageWriter::AddPart(std::string_view name,
                                    std::string_view bytes,
                                    std::string_view mediaType,
                                    ZipMethod method) {
    if (!zip.Status()) {
        return zip.Status();
    }
    // The manifest's name has to be refused here, as its entry is not in the archive until Finish
    // and so could not yet show up as a duplicate.
    if (name == kMimetypeName || name == kManifestName) {
        return zip.Abandon("The entry name \"" + std::string(name) + "\" is the package's own");
    }
    // Checked before the bytes are written, because the media type is only used later, in the
    // manifest.
    if (!IsXmlText(mediaType)) {
        return zip.Abandon("Invalid media type for the entry \"" + std::string(name) + "\"");
    }
    ZipResult result = zip.AddEntry(name, bytes, method);
    // Only parts that were really written are remembered, which keeps the manifest equal to the
    // archive's content.
    if (result) {
        parts.emplace_back(name, mediaType);
    }
    return result;
}

ZipResult OdfPackageWriter::Finish() {
    if (!zip.Status()) {
        return zip.Status();
    }
    // Goes straight to the zip writer, since AddPart refuses this name and would list the manifest
    // in itself.
    if (ZipResult result = zip.AddEntry(kManifestName, OdfManifestXml(mimeType, parts)); !result) {
        return result;
    }
    return zip.Finish();
}

} // namespace Vantrel::Platform::Zip
