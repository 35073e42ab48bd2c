#pragma once

#include "platform/xml/XmlDocument.h"
#include "sources/xps/S_XPS_Limits.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The parts of an unpacked XPS package, read by part name ("/Documents/1/Pages/1.fpage").
// Part names match the files case-blind, as package names do; an interleaved part (a folder
// of "[n].piece" files ending with "[n].last.piece") is joined in piece order. Nothing outside
// the package folder is reached: names come resolved (ResolvePartUri), and a link anywhere on
// the way is refused. Borrows the limits. One thread.
class C_XPS_Package {
  public:
    C_XPS_Package(std::filesystem::path root, const S_XPS_Limits& limits);

    // The bytes of the part, at most `maxBytes`. Throws C_XPS_Exception naming the part when
    // it is missing, larger, a link, or cannot be read.
    [[nodiscard]] std::string ReadPart(std::string_view partName, std::uint64_t maxBytes) const;
    // The part parsed as XML (in its own encoding: UTF-8, or UTF-16 with or without its
    // byte-order mark) whose root element must be `rootName`. Throws C_XPS_Exception.
    [[nodiscard]] Platform::Xml::XmlDocument ReadXmlPart(std::string_view partName,
                                                         std::string_view rootName) const;
    [[nodiscard]] bool HasPart(std::string_view partName) const;
    // The FixedDocumentSequence part: the target of the package's fixed-representation
    // relationship, else the first ".fdseq" part at the top of the package; nullopt when none.
    [[nodiscard]] std::optional<std::string> FindSequencePart() const;

    [[nodiscard]] const S_XPS_Limits& Limits() const { return limits; }

  private:
    [[nodiscard]] std::optional<std::filesystem::path> Locate(std::string_view partName) const;

    std::filesystem::path root;
    const S_XPS_Limits& limits;
};

} // namespace Vantrel::QST
