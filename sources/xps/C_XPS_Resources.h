#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

class C_XPS_Package;

// The resource dictionaries in scope while a page is walked: one scope per FixedPage or Canvas
// with resources, innermost first when a key is looked up. A dictionary with a Source is read
// from that part (kept for the page's life). Borrows the package and the page's tree. One
// thread.
class C_XPS_Resources {
  public:
    C_XPS_Resources(const C_XPS_Package& package, std::string pagePart);

    // Opens a scope with the resources of a "*.Resources" property element (none: an empty
    // scope); Pop closes it. Throws C_XPS_Exception for a remote dictionary that cannot be
    // read.
    void Push(Platform::Xml::XmlNode resourcesElement);
    void Pop();
    // The resource element of "{StaticResource key}", innermost scope first; nullopt for a text
    // that is not such a reference or names no resource.
    [[nodiscard]] std::optional<Platform::Xml::XmlNode> Find(std::string_view reference) const;
    // Whether a text is a resource reference at all.
    [[nodiscard]] static bool IsReference(std::string_view text);

  private:
    void AddDictionary(Platform::Xml::XmlNode dictionary,
                       std::unordered_map<std::string, Platform::Xml::XmlNode>& scope,
                       int depth);

    const C_XPS_Package& package;
    std::string pagePart;
    std::vector<std::unordered_map<std::string, Platform::Xml::XmlNode>> scopes;
    std::list<Platform::Xml::XmlDocument> remote;
};

} // namespace Vantrel::QST
