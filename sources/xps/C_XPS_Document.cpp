/*
 * Opens a package in stages and serves its pages on demand. Open unpacks into a new work folder,
 * then reads the sequence and its first document into page part names and link targets; a page's
 * own XML is parsed only when GetPage is first asked for it. Reading failures travel as
 * C_XPS_Exception, which the two open methods turn into LastError and false, while GetPage lets
 * them through.
 */
#include "sources/xps/C_XPS_Document.h"

#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/UnpackXpsPackage.h"
#include "sources/xps/XpsText.h"

#include <utility>

namespace Vantrel::QST {

using Platform::Xml::XmlNode;

// The font cache keeps a reference to the limits member, not to the argument, so limits has to
// stay declared ahead of fonts.
C_XPS_Document::C_XPS_Document(S_XPS_Limits limitsValue, std::filesystem::path root)
    : limits(limitsValue), workRoot(std::move(root)), fonts(limits) {
    documentKind = 2;
}

C_XPS_Document::~C_XPS_Document() = default;

std::filesystem::path C_XPS_Document::PackageFolder() const {
    return workFolder ? workFolder->PackageFolder() : std::filesystem::path();
}

bool C_XPS_Document::Open(const std::filesystem::path& path,
                          const std::u16string& /*password*/,
                          std::int32_t /*flag*/) {
    try {
        // The work folder comes first because Unpack writes into its package folder, and the
        // package reader then reads from there.
        workFolder = std::make_unique<C_XPS_WorkFolder>(workRoot);
        Unpack(path);
        package = std::make_unique<C_XPS_Package>(workFolder->PackageFolder(), limits);
        ReadStructure();
        return true;
    } catch (const C_XPS_Exception& e) {
        lastError = e.what();
    }
    package.reset();
    // The reader is dropped before the folder it reads from; dropping the folder also removes
    // whatever a failed unpacking left in it.
    workFolder.reset();
    return false;
}

// Makes no work folder, so the caller keeps ownership of the folder and of its removal.
bool C_XPS_Document::OpenUnpacked(const std::filesystem::path& folder) {
    try {
        package = std::make_unique<C_XPS_Package>(folder, limits);
        ReadStructure();
        return true;
    } catch (const C_XPS_Exception& e) {
        lastError = e.what();
    }
    package.reset();
    return false;
}

void C_XPS_Document::Unpack(const std::filesystem::path& path) {
    UnpackXpsPackage(path, workFolder->PackageFolder(), limits);
}

// The first DocumentReference of the sequence and the PageContent parts of its document; every
// part name is resolved now, so a page that names a part outside the package fails the open.
void C_XPS_Document::ReadStructure() {
    const auto sequence = package->FindSequencePart();
    if (!sequence) {
        throw C_XPS_Exception(".fdseq file not found");
    }
    const Platform::Xml::XmlDocument sequenceXml =
        package->ReadXmlPart(*sequence, "FixedDocumentSequence");
    XmlNode reference = sequenceXml.DocumentElement().FirstChildElement();
    while (!reference.IsNull() && reference.Name() != "DocumentReference") {
        reference = reference.NextSiblingElement();
    }
    const auto document = ResolvePartUri(*sequence, reference.Attribute("Source").value_or(""));
    if (!document) {
        throw C_XPS_Exception("the document reference names no part of the package");
    }
    const Platform::Xml::XmlDocument documentXml = package->ReadXmlPart(*document, "FixedDocument");
    for (XmlNode content = documentXml.DocumentElement().FirstChildElement(); !content.IsNull();
         content = content.NextSiblingElement()) {
        if (content.Name() != "PageContent") {
            continue;
        }
        const std::string_view source = content.Attribute("Source").value_or("");
        // Each source is resolved against the part that names it: "Pages/1.fpage" listed in
        // Documents/1/FixedDoc.fdoc means the part Documents/1/Pages/1.fpage.
        const auto page = ResolvePartUri(*document, source);
        if (!page || !package->HasPart(*page)) {
            throw C_XPS_Exception("a page names a part that is not in the package: '" +
                                  std::string(source) + "'");
        }
        // Tested before the page is added, so exactly maxPages pages are accepted: with a limit of
        // 2, the third PageContent throws.
        if (pageParts.size() >= static_cast<std::size_t>(limits.maxPages)) {
            throw C_XPS_Exception("more than " + std::to_string(limits.maxPages) + " pages");
        }
        pageParts.push_back(*page);
        // The size after the push is the page's number from 1, so the first page's link targets
        // map to 1.
        ReadLinkTargets(content, static_cast<std::int32_t>(pageParts.size()));
    }
    if (pageParts.empty()) {
        throw C_XPS_Exception("zero pages document!");
    }
    // One empty slot per page part, filled by GetPage. GetPage checks the number against pageCount
    // alone and then indexes both vectors, so the three have to agree.
    pages.resize(pageParts.size());
    pageCount = static_cast<std::int32_t>(pageParts.size());
    sequencePart = *sequence;
    documentPart = *document;
}

// The names a page's PageContent lists as its link targets; the first page to list a name
// keeps it.
void C_XPS_Document::ReadLinkTargets(XmlNode content, std::int32_t pageNumber) {
    for (XmlNode list = content.FirstChildElement(); !list.IsNull();
         list = list.NextSiblingElement()) {
        if (list.Name() != "PageContent.LinkTargets") {
            continue;
        }
        for (XmlNode target = list.FirstChildElement(); !target.IsNull();
             target = target.NextSiblingElement()) {
            const std::string_view name = target.Attribute("Name").value_or("");
            // Once the cap is reached further names are dropped without an error, and
            // LinkTargetPage then answers 0 for them.
            if (target.Name() == "LinkTarget" && !name.empty() &&
                linkTargets.size() < limits.maxEntries) {
                linkTargets.emplace(std::string(name), pageNumber);
            }
        }
    }
}

std::int32_t C_XPS_Document::LinkTargetPage(std::string_view name) const {
    const auto found = linkTargets.find(std::string(name));
    return found != linkTargets.end() ? found->second : 0;
}

// Clearing destroys the font objects, so references obtained from Fonts().Load earlier must not be
// used afterwards. Page objects and the unpacked parts stay, and fonts are opened again on the
// next Load.
void C_XPS_Document::ReleaseCaches(bool force) {
    if (force) {
        fonts.Clear();
    }
}

C_XPS_PageTreeNode_or_Page* C_XPS_Document::GetPage(std::int32_t pageNumber,
                                                    std::int32_t /*flag*/) {
    if (pageNumber < 1 || pageNumber > pageCount) {
        return nullptr;
    }
    auto& slot = pages[static_cast<std::size_t>(pageNumber - 1)];
    // The slot is set only after the part was read and both sides passed their checks, so a page
    // that throws stays empty and is read again on the next call.
    if (!slot) {
        const std::string& part = pageParts[static_cast<std::size_t>(pageNumber - 1)];
        const Platform::Xml::XmlDocument page = package->ReadXmlPart(part, "FixedPage");
        const XmlNode root = page.DocumentElement();
        const double width = ParseXpsNumber(root.Attribute("Width").value_or("")).value_or(0.0);
        const double height = ParseXpsNumber(root.Attribute("Height").value_or("")).value_or(0.0);
        // Beyond a few hundred metres a page is not a page.
        constexpr double kMaxSideUnits = 1.0e6;
        // An unreadable number has become 0 by now, and the negated test also stops NaN. The upper
        // bound is 1,000,000 / 96, about 10,417 inches or 265 metres; a longer side is refused
        // with the same message.
        if (!(width > 0) || width > kMaxSideUnits) {
            throw C_XPS_Exception("Page with 0 width");
        }
        if (!(height > 0) || height > kMaxSideUnits) {
            throw C_XPS_Exception("Page with 0 height");
        }
        slot = std::make_unique<C_XPS_PageTreeNode_or_Page>(pageNumber, part, width, height);
    }
    return slot.get();
}

} // namespace Vantrel::QST
