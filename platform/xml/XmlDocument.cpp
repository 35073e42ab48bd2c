/*
 * Loads XML through pugixml under limits on size and depth, and writes it back. LoadFile reads the
 * bytes with ReadBounded and passes them to LoadText, which parses them and then checks for a
 * single root and the nesting depth. A load begins by emptying the document and a refused one
 * leaves it empty, so old or half-parsed content does not remain. SaveFile writes what SaveText
 * produces.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/files/ScopedFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vantrel::Platform::Xml {

struct XmlDocument::Impl {
    pugi::xml_document document;
};

namespace {

using Files::ReplaceFileContents;
using Files::ScopedFd;

// Whitespace text is kept so that element texts read back as they were written; DOCTYPE,
// comments and processing instructions are skipped (never expanded or fetched).
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

XmlResult Failure(XmlStatus status, std::string reason) {
    return {status, std::move(reason)};
}

std::string SystemReason(const std::filesystem::path& file, int error) {
    return file.string() + ": " + std::strerror(error);
}

// Reads at most limit + 1 bytes, so a file that grows while it is read is still caught.
XmlResult ReadBounded(const std::filesystem::path& file, std::size_t limit, std::string& bytes) {
    // The checks below use the open descriptor, not the path, so they concern the very file that
    // is read even if the path is replaced meanwhile.
    const ScopedFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0) {
        return Failure(XmlStatus::CannotRead, SystemReason(file, errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure(XmlStatus::CannotRead, file.string() + ": not a regular file");
    }
    // Refuses by the reported size before the buffer is allocated; the count after the loop
    // catches growth since then.
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        return Failure(XmlStatus::TooLarge,
                       file.string() + ": larger than " + std::to_string(limit) + " bytes");
    }
    // With a limit of 100 the buffer holds 101 bytes: a file of exactly 100 ends with used at 100
    // and passes, while one that has grown fills the extra byte and is refused.
    bytes.resize(limit + 1);
    std::size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t got = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        // A signal interrupted the read before it got data, so it is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Failure(XmlStatus::CannotRead, SystemReason(file, errno));
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > limit) {
        return Failure(XmlStatus::TooLarge,
                       file.string() + ": larger than " + std::to_string(limit) + " bytes");
    }
    bytes.resize(used);
    return {};
}

// The nesting depth of the tree, walked through the parent links (no recursion, whatever the
// depth); stops as soon as the limit is passed.
bool DeeperThan(const pugi::xml_node& top, int limit) {
    // Depth 1 is the level of the root element. Text nodes count too: an element holding only text
    // reaches depth 2, so a limit of 1 refuses it.
    int depth = 1;
    pugi::xml_node node = top.first_child();
    while (node) {
        if (depth > limit) {
            return true;
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs until an ancestor has a next sibling. Arriving back at the top means the whole
        // tree was visited, and the check there keeps the walk from leaving it.
        while (!node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == top) {
                return false;
            }
        }
        node = node.next_sibling();
    }
    return false;
}

// pugixml also takes several top-level elements; an XML document has one root element.
bool HasOneRoot(const pugi::xml_node& document) {
    int elements = 0;
    for (const pugi::xml_node node : document.children()) {
        elements += node.type() == pugi::node_element ? 1 : 0;
    }
    return elements == 1;
}

// Accepts ASCII letters, digits, '_', '-' and '.', with no digit in front: "a1" passes, "1a" does
// not.
bool IsPlainTarget(std::string_view target) {
    if (target.empty()) {
        return false;
    }
    for (const char c : target) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return !(target.front() >= '0' && target.front() <= '9');
}

} // namespace

XmlDocument::XmlDocument() : impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
XmlDocument::~XmlDocument() = default;
// A moved-from document has no Impl, so it may only be destroyed or assigned to; the other methods
// would dereference null.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlResult XmlDocument::LoadFile(const std::filesystem::path& file, const XmlLimits& limits) {
    // Emptied here as well as in LoadText, because a failed read returns before LoadText is
    // called.
    impl->document.reset();
    std::string bytes;
    if (XmlResult read = ReadBounded(file, limits.maxFileBytes, bytes); !read) {
        return read;
    }
    return LoadText(bytes, limits);
}

XmlResult XmlDocument::LoadText(std::string_view bytes, const XmlLimits& limits) {
    impl->document.reset();
    // Needed for callers that pass text directly; bytes from LoadFile have met the limit already.
    if (bytes.size() > limits.maxFileBytes) {
        return Failure(XmlStatus::TooLarge,
                       "larger than " + std::to_string(limits.maxFileBytes) + " bytes");
    }
    // load_buffer works on its own copy, so the caller's bytes need not outlive the call.
    const pugi::xml_parse_result parsed =
        impl->document.load_buffer(bytes.data(), bytes.size(), kParseOptions);
    if (!parsed) {
        // pugixml keeps the part it parsed before the error, which is dropped here. The result is
        // a separate value, so its description and offset can still be read afterwards.
        impl->document.reset();
        return Failure(XmlStatus::Malformed, std::string(parsed.description()) + " at offset " +
                                                 std::to_string(parsed.offset));
    }
    if (!HasOneRoot(impl->document)) {
        impl->document.reset();
        return Failure(XmlStatus::Malformed, "not exactly one root element");
    }
    if (DeeperThan(impl->document, limits.maxDepth)) {
        impl->document.reset();
        return Failure(XmlStatus::TooDeep,
                       "nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    }
    return {};
}

// This is the document node itself, the parent of the root element.
XmlNode XmlDocument::Node() const {
    return XmlNode(impl->document.internal_object());
}

// The element belongs to the document's tree, so the next load frees it; on an empty document the
// pointer is null.
XmlNode XmlDocument::DocumentElement() const {
    return XmlNode(impl->document.document_element().internal_object());
}

bool XmlDocument::AppendProcessingInstruction(std::string_view target, std::string_view data) {
    // A "?>" within the data would end the instruction early in the saved text.
    if (!IsPlainTarget(target) || data.find("?>") != std::string_view::npos) {
        return false;
    }
    // Goes after what the document already holds, so an instruction meant to stand before the root
    // element must be added first.
    pugi::xml_node pi = impl->document.append_child(pugi::node_pi);
    return pi && pi.set_name(std::string(target).c_str()) && pi.set_value(data.data(), data.size());
}

std::string XmlDocument::SaveText() const {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, which a later load would keep as text under
    // kParseOptions. The other flag stops pugixml from adding an XML declaration of its own.
    impl->document.save(out, "", pugi::format_raw | pugi::format_no_declaration,
                        pugi::encoding_utf8);
    return std::move(out).str();
}

XmlResult XmlDocument::SaveFile(const std::filesystem::path& file) const {
    // An error_code tests true when it holds an error, so the branch is the failure case.
    if (const std::error_code error = ReplaceFileContents(file, SaveText())) {
        return Failure(XmlStatus::CannotWrite, file.string() + ": " + error.message());
    }
    return {};
}

} // namespace Vantrel::Platform::Xml
