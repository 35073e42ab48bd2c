#pragma once

#include "platform/xml/XmlNode.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Vantrel::Platform::Xml {

// Bounds on what a load accepts. Our XML files are small set-up files; anything far
// larger or deeper is not one of them.
struct XmlLimits {
    // A template with every one of its 250 column lines is a few kilobytes.
    std::size_t maxFileBytes = std::size_t{1} << 20;
    // The deepest file we write nests three elements.
    int maxDepth = 64;
};

enum class XmlStatus { Ok, CannotRead, TooLarge, Malformed, TooDeep, CannotWrite };

// The outcome of a load or save: the status and, when it failed, a reason for the log (the
// parser's description with the byte offset, or the system's error text).
struct XmlResult {
    XmlStatus status = XmlStatus::Ok;
    std::string reason;
    [[nodiscard]] explicit operator bool() const { return status == XmlStatus::Ok; }
};

// An XML document in memory, in place of the DOM document of the system's parser: built node by
// node and saved, or loaded from a file and walked. Loading neither fetches nor expands anything
// a DOCTYPE declares (no external entities, no entity expansion), keeps whitespace text, and
// refuses files past the limits. Saving writes exactly the nodes that were appended (no
// declaration or indentation of its own) in UTF-8, through ReplaceFileContents. The document owns
// its nodes; handles borrow them. Nothing throws but std::bad_alloc. One thread.
class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content by the parsed file; on failure the document is left empty. Only a
    // regular file is read (not a FIFO or device).
    [[nodiscard]] XmlResult LoadFile(const std::filesystem::path& file,
                                     const XmlLimits& limits = {});
    // The same for bytes in memory (encoding detected from a byte-order mark or declaration,
    // else UTF-8).
    [[nodiscard]] XmlResult LoadText(std::string_view bytes, const XmlLimits& limits = {});

    // The document node: its children are the top-level nodes (append elements and text here).
    [[nodiscard]] XmlNode Node() const;
    // The root element, or null.
    [[nodiscard]] XmlNode DocumentElement() const;
    // Appends "<?target data?>" at the top level; false on failure or a target that is not a
    // plain name or data that holds "?>".
    [[nodiscard]] bool AppendProcessingInstruction(std::string_view target, std::string_view data);

    // The document as UTF-8 text.
    [[nodiscard]] std::string SaveText() const;
    // Writes SaveText() to the file; the file is untouched when it fails (CannotWrite).
    [[nodiscard]] XmlResult SaveFile(const std::filesystem::path& file) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Vantrel::Platform::Xml
