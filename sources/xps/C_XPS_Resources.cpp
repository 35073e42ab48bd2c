/*
 * Resolves "{StaticResource key}" texts against a stack of key-to-element maps. Push opens a map
 * and fills it through AddDictionary, which either takes the keyed children or follows a Source
 * into another part; Pop drops the newest map. The two must be paired as the elements nest,
 * because Find searches from the newest map back. The maps hold nodes of parsed trees, so remote
 * documents go into a list, which does not move them as it grows.
 */
#include "sources/xps/C_XPS_Resources.h"

#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/C_XPS_Package.h"
#include "sources/xps/XpsText.h"

#include <utility>

namespace Vantrel::QST {

using Platform::Xml::XmlNode;

namespace {

// Remote dictionaries may not name further dictionaries deeper than this.
constexpr int kMaxDictionaryDepth = 4;

} // namespace

C_XPS_Resources::C_XPS_Resources(const C_XPS_Package& package, std::string pagePart)
    : package(package), pagePart(std::move(pagePart)) {}

bool C_XPS_Resources::IsReference(std::string_view text) {
    text = TrimXpsBlanks(text);
    return text.starts_with('{') && text.ends_with('}');
}

void C_XPS_Resources::Push(XmlNode resourcesElement) {
    auto& scope = scopes.emplace_back();
    for (XmlNode child = resourcesElement.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        if (child.Name() == "ResourceDictionary") {
            AddDictionary(child, scope, 0);
        }
    }
}

void C_XPS_Resources::AddDictionary(XmlNode dictionary,
                                    std::unordered_map<std::string, XmlNode>& scope,
                                    int depth) {
    // Dictionaries at depths 0 to 3 follow their Source; one at depth 4 is read by its own entries
    // instead, which also ends a chain of parts that name each other.
    if (const auto source = dictionary.Attribute("Source"); source && depth < kMaxDictionaryDepth) {
        const auto part = ResolvePartUri(pagePart, *source);
        if (!part) {
            throw C_XPS_Exception("a resource dictionary names a part outside the package: '" +
                                  std::string(*source) + "'");
        }
        const XmlNode root =
            remote.emplace_back(package.ReadXmlPart(*part, "ResourceDictionary")).DocumentElement();
        AddDictionary(root, scope, depth + 1);
        return;
    }
    for (XmlNode entry = dictionary.FirstChildElement(); !entry.IsNull();
         entry = entry.NextSiblingElement()) {
        if (const auto key = entry.Attribute("x:Key")) {
            // emplace keeps the first entry when a key occurs twice in one scope.
            scope.emplace(std::string(*key), entry);
        }
    }
}

void C_XPS_Resources::Pop() {
    if (!scopes.empty()) {
        scopes.pop_back();
    }
}

std::optional<XmlNode> C_XPS_Resources::Find(std::string_view reference) const {
    reference = TrimXpsBlanks(reference);
    if (!IsReference(reference)) {
        return std::nullopt;
    }
    // IsReference has made sure of both braces, so the size is at least 2 and the subtraction
    // cannot wrap; "{}" gives an empty text.
    reference = TrimXpsBlanks(reference.substr(1, reference.size() - 2));
    constexpr std::string_view kStatic = "StaticResource";
    if (!reference.starts_with(kStatic)) {
        return std::nullopt;
    }
    const std::string key(TrimXpsBlanks(reference.substr(kStatic.size())));
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        if (const auto found = scope->find(key); found != scope->end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

} // namespace Vantrel::QST
