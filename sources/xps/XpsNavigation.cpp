/*
 * Reads a document's outline and works out where links and outline targets lead. ReadXpsOutline
 * finds the structure part through the relationships of the fixed document and copies its entries
 * with their targets unresolved. ResolveXpsTarget later sorts such a target, or another URI, into
 * a web address, a page or another file, trying these in a fixed order. Page numbers count from 1,
 * and 0 means that no page was found. An outline that cannot be read is treated as absent, so it
 * does not keep the document from opening.
 */
#include "sources/xps/XpsNavigation.h"

#include "sources/xps/C_XPS_Document.h"
#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/XpsText.h"

#include <algorithm>
#include <charconv>

namespace Vantrel::QST {

using Platform::Xml::XmlNode;

namespace {

// The relationships part of a part: "/a/b.fdoc" -> "/a/_rels/b.fdoc.rels".
std::string RelationshipsPart(std::string_view part) {
    // The folder is cut before its slash because the text added next brings one. A part at the
    // root, "/b.fdoc", therefore gives "/_rels/b.fdoc.rels".
    const std::size_t slash = part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? "" : part.substr(0, slash);
    const std::string_view leaf = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return std::string(folder) + "/_rels/" + std::string(leaf) + ".rels";
}

// The DocumentStructure part of the FixedDocument: the target of its relationship of that type
// (XPS and OpenXPS name the type alike at its end).
std::optional<std::string> StructurePart(const C_XPS_Document& document) {
    const C_XPS_Package& package = document.Package();
    const std::string rels = RelationshipsPart(document.DocumentPart());
    if (!package.HasPart(rels)) {
        return std::nullopt;
    }
    const Platform::Xml::XmlDocument xml = package.ReadXmlPart(rels, "Relationships");
    for (XmlNode node = xml.DocumentElement().FirstChildElement(); !node.IsNull();
         node = node.NextSiblingElement()) {
        if (!node.Attribute("Type").value_or("").ends_with("/documentstructure")) {
            continue;
        }
        // The target is relative to the document part, not to the relationships part. If it cannot
        // be resolved or is not in the package, the search goes on with the next relationship.
        auto part = ResolvePartUri(document.DocumentPart(), node.Attribute("Target").value_or(""));
        if (part && package.HasPart(*part)) {
            return part;
        }
    }
    return std::nullopt;
}

// Looks at direct children only and returns the first match, or a null node when there is none.
XmlNode ChildNamed(XmlNode parent, std::string_view name) {
    XmlNode child = parent.FirstChildElement();
    while (!child.IsNull() && child.Name() != name) {
        child = child.NextSiblingElement();
    }
    return child;
}

// A title on one line: control characters as spaces.
std::string LineOf(std::string_view text) {
    std::string line(text);
    // The cast matters where char is signed: the bytes of non-ASCII UTF-8 characters would be
    // negative there, so they would pass the test and turn into spaces.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return line;
}

// "http:", "mailto:", ...: a scheme of two characters or more (one letter is a drive).
bool HasScheme(std::string_view uri) {
    // The first colon decides. In "p.fpage#a:b" the text before it holds a "#", which no scheme
    // may contain, so this is not taken for one.
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon < 2) {
        return false;
    }
    const auto isSchemeChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '+' || c == '-' || c == '.';
    };
    const std::string_view scheme = uri.substr(0, colon);
    const char first = scheme.front();
    return ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) &&
           std::all_of(scheme.begin(), scheme.end(), isSchemeChar);
}

// The page a fragment names: a link target of the document, else a page number.
std::int32_t PageOfFragment(const C_XPS_Document& document, std::string_view fragment) {
    // Names come before numbers: a link target called "3" wins over the third page. Otherwise the
    // whole fragment must be a number within the page count.
    if (const std::int32_t page = document.LinkTargetPage(fragment); page > 0) {
        return page;
    }
    std::int32_t number = 0;
    const auto [end, error] =
        std::from_chars(fragment.data(), fragment.data() + fragment.size(), number);
    if (error == std::errc() && end == fragment.data() + fragment.size() && number >= 1 &&
        number <= document.pageCount) {
        return number;
    }
    return 0;
}

// The page number of a page part of the document; 0 for any other part.
std::int32_t PageOfPart(const C_XPS_Document& document, std::string_view part) {
    const std::vector<std::string>& pages = document.PageParts();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Part names in a package are compared without regard to case, so a link may spell the
        // page differently from the document.
        if (EqualsIgnoringCase(pages[i], part)) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return 0;
}

} // namespace

std::vector<S_XPS_OutlineEntry> ReadXpsOutline(const C_XPS_Document& document,
                                               std::size_t maxEntries) {
    std::vector<S_XPS_OutlineEntry> entries;
    try {
        const std::optional<std::string> part = StructurePart(document);
        if (!part) {
            return entries;
        }
        const Platform::Xml::XmlDocument xml =
            document.Package().ReadXmlPart(*part, "DocumentStructure");
        const XmlNode outline = ChildNamed(
            ChildNamed(xml.DocumentElement(), "DocumentStructure.Outline"), "DocumentOutline");
        // The limit counts accepted entries; elements of another name are passed over and do not
        // use it up.
        for (XmlNode entry = outline.FirstChildElement();
             !entry.IsNull() && entries.size() < maxEntries; entry = entry.NextSiblingElement()) {
            if (entry.Name() != "OutlineEntry") {
                continue;
            }
            const double level =
                ParseXpsNumber(entry.Attribute("OutlineLevel").value_or("1")).value_or(1.0);
            // The level is clamped before the cast, as a huge double would not fit the integer; a
            // fraction is cut, so 2.7 becomes 2. The part's name goes along because a relative
            // target has to be resolved against it.
            entries.push_back(
                {LineOf(entry.Attribute("Description").value_or("")),
                 static_cast<std::int32_t>(std::clamp(level, 1.0, 100.0)),
                 std::string(TrimXpsBlanks(entry.Attribute("OutlineTarget").value_or(""))), *part});
        }
    } catch (const C_XPS_Exception&) {
        // An outline part that cannot be read: the document has no outline.
    }
    return entries;
}

S_XPS_Target
ResolveXpsTarget(const C_XPS_Document& document, std::string_view basePart, std::string_view uri) {
    uri = TrimXpsBlanks(uri);
    if (uri.empty()) {
        return {};
    }
    // Must come before the split at "#" and the part lookup, so that a web address keeps its
    // fragment and is not taken for a path inside the package.
    if (HasScheme(uri)) {
        return {XpsTargetKind::Web, 0, {}, std::string(uri)};
    }
    const std::size_t hash = uri.find('#');
    const std::string_view partText = uri.substr(0, hash);
    const std::string_view fragment =
        hash == std::string_view::npos ? std::string_view{} : uri.substr(hash + 1);
    // A fragment alone refers to this document. The kind is Page even when nothing matches, with
    // page 0, so a caller has to check the number.
    if (partText.empty()) {
        return {XpsTargetKind::Page, PageOfFragment(document, fragment), std::string(fragment), {}};
    }
    const std::optional<std::string> part = ResolvePartUri(basePart, partText);
    if (!part || !document.Package().HasPart(*part)) {
        // The URI is handed on as written, apart from outer blanks, and not in its resolved form.
        return {XpsTargetKind::OtherFile, 0, {}, std::string(uri)};
    }
    if (const std::int32_t page = PageOfPart(document, *part); page > 0) {
        // A fragment that names a page takes precedence over the page part before it; an unknown
        // one falls back to that page.
        const std::int32_t named = fragment.empty() ? 0 : PageOfFragment(document, fragment);
        return {XpsTargetKind::Page, named > 0 ? named : page, std::string(fragment), {}};
    }
    // The document or the sequence as a whole names no page, so the fragment alone decides, and
    // without a match the page is 0.
    if (EqualsIgnoringCase(*part, document.DocumentPart()) ||
        EqualsIgnoringCase(*part, document.SequencePart())) {
        return {XpsTargetKind::Page, PageOfFragment(document, fragment), std::string(fragment), {}};
    }
    // The part is in the package but is neither a page nor the document or sequence, for example a
    // picture, so there is no page to go to.
    return {XpsTargetKind::OtherFile, 0, {}, std::string(uri)};
}

} // namespace Vantrel::QST
