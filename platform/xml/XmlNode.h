#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace Vantrel::Platform::Xml {

// One attribute of an element as written (name with its prefix, value with entities replaced),
// borrowed from the document.
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};

// A handle on one node of an XmlDocument, in place of the DOM's node interface: names and texts
// are UTF-8, element children are walked without any query language, and appending reports
// failure instead of raising. A null handle answers every question with "nothing". Handles are
// borrowed: they stay valid while their document lives and the node is not removed. One thread.
class XmlNode {
  public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node_struct* node) : node(node) {}

    [[nodiscard]] bool IsNull() const { return node == nullptr; }
    // The element's name; empty for a null handle or a node that is not an element.
    [[nodiscard]] std::string_view Name() const;
    // The text and CDATA children of the element joined in document order (comments and child
    // elements left out); empty for a null handle.
    [[nodiscard]] std::string Text() const;

    // The value of the element's attribute of exactly that name; nullopt when it has none (and
    // for a null handle).
    [[nodiscard]] std::optional<std::string_view> Attribute(std::string_view name) const;
    // The element's attributes in document order; empty for a null handle.
    [[nodiscard]] std::vector<XmlAttribute> Attributes() const;

    // Element children in document order; null when there is none (more).
    [[nodiscard]] XmlNode FirstChildElement() const;
    [[nodiscard]] XmlNode NextSiblingElement() const;

    // Appends a new element child; a null handle on failure, on a null handle and for a name
    // that is not plain ASCII (letters, digits, '_', '-', '.', not starting with a digit).
    [[nodiscard]] XmlNode AppendElement(std::string_view name) const;
    // Appends a text child (UTF-8); false on failure, on a null handle and for text holding a
    // control character other than tab, line feed and carriage return, which XML cannot carry.
    // Markup characters are escaped on save.
    [[nodiscard]] bool AppendText(std::string_view text) const;

  private:
    pugi::xml_node_struct* node = nullptr;
};

} // namespace Vantrel::Platform::Xml
