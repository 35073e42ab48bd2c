/*
 * Maps part names to files under the package folder and reads them within set limits on size,
 * entries and pieces. Lookups by part name go through Locate, which walks the name segment by
 * segment from the root. ReadPart loads the file found there or joins the pieces of a folder, and
 * ReadXmlPart parses those bytes and checks the root element. A missing part is an empty result
 * from Locate but an exception from the two readers.
 */
#include "sources/xps/C_XPS_Package.h"

#include "platform/files/ScopedFd.h"
#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/XpsText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Vantrel::QST {

namespace {

namespace fs = std::filesystem;

std::string Quoted(std::string_view partName) {
    return "'" + std::string(partName) + "'";
}

// The entry of `folder` whose name equals `name` case-blind; nullopt when none.
std::optional<fs::path>
FindCaseless(const fs::path& folder, std::string_view name, std::size_t budget) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    for (const fs::directory_entry& entry : it) {
        if (budget-- == 0) {
            break;
        }
        if (EqualsIgnoringCase(entry.path().filename().string(), name)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Appends to `out`, so `maxBytes` bounds the joined pieces together and not each one alone: with
// 60 bytes already held and a limit of 100, a file of 50 is refused.
void ReadFileInto(const fs::path& file,
                  std::string_view partName,
                  std::uint64_t maxBytes,
                  std::string& out) {
    // Pieces of an interleaved part get here without the link check in Locate, so O_NOFOLLOW is
    // what refuses a piece that is a link. Type and size come from the open descriptor and so
    // describe the very file being read.
    const Platform::Files::ScopedFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw C_XPS_Exception("the part " + Quoted(partName) + " cannot be read");
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > maxBytes || out.size() + size > maxBytes) {
        throw C_XPS_Exception("the part " + Quoted(partName) + " is larger than " +
                              std::to_string(maxBytes) + " bytes");
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size));
    std::size_t used = 0;
    // A read may return fewer bytes than asked, hence the loop. End of file before `size` bytes
    // means the file shrank, which is an error rather than a short part.
    while (used < size) {
        const ssize_t got = ::read(fd.Get(), out.data() + start + used, size - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            throw C_XPS_Exception("the part " + Quoted(partName) + " cannot be read whole");
        }
        used += static_cast<std::size_t>(got);
    }
}

} // namespace

C_XPS_Package::C_XPS_Package(fs::path root, const S_XPS_Limits& limits)
    : root(std::move(root)), limits(limits) {}

// Takes only names that start with a slash, and returns nothing for an empty, "." or ".." segment,
// so no step leads back up. "/Documents/1/x" is checked as Documents, then 1, then x, each
// confirmed on disk before the next is joined.
std::optional<fs::path> C_XPS_Package::Locate(std::string_view partName) const {
    if (!partName.starts_with('/')) {
        return std::nullopt;
    }
    fs::path at = root;
    std::string_view rest = partName.substr(1);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment.empty() || segment == "." || segment == "..") {
            return std::nullopt;
        }
        fs::path next = at / std::string(segment);
        struct stat status {};
        // The exact spelling is tried first; it avoids a folder scan and wins when two names
        // differ only in case.
        if (::lstat(next.c_str(), &status) != 0) {
            auto found = FindCaseless(at, segment, limits.maxEntries);
            if (!found || ::lstat(found->c_str(), &status) != 0) {
                return std::nullopt;
            }
            next = std::move(*found);
        }
        // lstat reports a link itself instead of its target, so a link in any segment is seen
        // here. This throws rather than returning nothing, which means HasPart can throw too.
        if (S_ISLNK(status.st_mode)) {
            throw C_XPS_Exception("the part " + Quoted(partName) + " leads through a link");
        }
        if (!rest.empty() && !S_ISDIR(status.st_mode)) {
            return std::nullopt;
        }
        at = std::move(next);
    }
    return at;
}

bool C_XPS_Package::HasPart(std::string_view partName) const {
    return Locate(partName).has_value();
}

std::string C_XPS_Package::ReadPart(std::string_view partName, std::uint64_t maxBytes) const {
    const auto file = Locate(partName);
    if (!file) {
        throw C_XPS_Exception("the part " + Quoted(partName) + " is not in the package");
    }
    std::string bytes;
    struct stat status {};
    if (::lstat(file->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        ReadFileInto(*file, partName, maxBytes, bytes);
        return bytes;
    }
    // An interleaved part: its pieces in order, up to the last one (or the first gap).
    for (std::size_t n = 0; n < limits.maxPieces; ++n) {
        // Three pieces are "[0].piece", "[1].piece" and "[2].last.piece". The last piece takes a
        // turn of the loop too, so a maxPieces of 2 rejects such a part.
        const std::string number = std::string("[").append(std::to_string(n)).append("]");
        if (auto piece = FindCaseless(*file, number + ".piece", limits.maxEntries)) {
            ReadFileInto(*piece, partName, maxBytes, bytes);
            continue;
        }
        if (auto last = FindCaseless(*file, number + ".last.piece", limits.maxEntries)) {
            ReadFileInto(*last, partName, maxBytes, bytes);
        }
        return bytes;
    }
    throw C_XPS_Exception("the part " + Quoted(partName) + " has more than " +
                          std::to_string(limits.maxPieces) + " pieces");
}

Platform::Xml::XmlDocument C_XPS_Package::ReadXmlPart(std::string_view partName,
                                                      std::string_view rootName) const {
    const std::string bytes = ReadPart(partName, limits.maxXmlBytes);
    Platform::Xml::XmlDocument document;
    const Platform::Xml::XmlResult result =
        document.LoadText(bytes, {limits.maxXmlBytes, limits.maxXmlDepth});
    if (!result) {
        throw C_XPS_Exception("XML Parsing error inside file " + Quoted(partName) + ": " +
                              result.reason);
    }
    // The namespace prefix is dropped before comparing: in "x:FixedPage" the colon is at 1, so the
    // name starts at 2; without a colon it starts at 0.
    const std::string_view name = document.DocumentElement().Name();
    const std::string_view local =
        name.substr(name.find(':') == name.npos ? 0 : name.find(':') + 1);
    if (local != rootName) {
        throw C_XPS_Exception("XML Parsing error inside file " + Quoted(partName) +
                              ": first tag should be '" + std::string(rootName) + "'");
    }
    return document;
}

std::optional<std::string> C_XPS_Package::FindSequencePart() const {
    if (HasPart("/_rels/.rels")) {
        const Platform::Xml::XmlDocument rels = ReadXmlPart("/_rels/.rels", "Relationships");
        for (auto node = rels.DocumentElement().FirstChildElement(); !node.IsNull();
             node = node.NextSiblingElement()) {
            const std::string_view type = node.Attribute("Type").value_or("");
            // Only the end of the type is compared, whatever URI comes before it. An entry whose
            // target is not in the package is passed over, so a later one or the folder scan can
            // still answer.
            if (!type.ends_with("/fixedrepresentation")) {
                continue;
            }
            if (auto part = ResolvePartUri("/", node.Attribute("Target").value_or(""));
                part && HasPart(*part)) {
                return part;
            }
        }
    }
    std::error_code error;
    fs::directory_iterator it(root, error);
    std::size_t budget = limits.maxEntries;
    // Takes the first match in directory order, which is unspecified, after at most maxEntries
    // entries. A listing error ends the scan with no result.
    for (; !error && it != fs::directory_iterator() && budget > 0; it.increment(error), --budget) {
        const std::string name = it->path().filename().string();
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && EqualsIgnoringCase(name.substr(dot), ".fdseq")) {
            return "/" + name;
        }
    }
    return std::nullopt;
}

} // namespace Vantrel::QST
