/*
 * Implements the node handle on top of pugixml. Each method wraps the stored pointer in a pugixml
 * node, works on that, and turns a resulting node back into a handle, so a handle holds no state
 * besides the pointer. A null pointer becomes pugixml's empty node, whose calls yield empty
 * results, which is why the methods need no null checks of their own. Appending validates its
 * input first, so refused input leaves the tree as it was.
 */
#include "platform/xml/XmlNode.h"

#include <pugixml.hpp>

namespace Vantrel::Platform::Xml {

namespace {

// Copies only the pointer; neither this nor the way back takes ownership of the node.
pugi::xml_node Wrap(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

XmlNode Unwrap(const pugi::xml_node& node) {
    return XmlNode(node.internal_object());
}

// The names this layer writes: ASCII letters, digits, '_', '-' and '.', not starting with a digit,
// '-' or '.'. pugixml writes any name it is given, so an invalid one would make unreadable XML.
bool IsPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool later = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // The first character must be a letter or '_': "a1" passes, "1a" fails at index 0. Bytes
        // of non-ASCII characters fit no range and fail anywhere.
        if (!letter && (i == 0 || !later)) {
            return false;
        }
    }
    return true;
}

// XML 1.0 admits no control characters but tab, line feed and carriage return, not even
// escaped; pugixml would write them raw.
bool IsWritableText(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

// Returns the node itself if it is an element, else the nearest later sibling that is one, or the
// empty node at the end of the list.
pugi::xml_node ElementFrom(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

} // namespace

std::string_view XmlNode::Name() const {
    const pugi::xml_node self = Wrap(node);
    // pugixml also gives a name to processing instructions, so the type decides and not the name.
    if (self.type() != pugi::node_element) {
        return {};
    }
    return self.name();
}

std::string XmlNode::Text() const {
    std::string text;
    for (const pugi::xml_node child : Wrap(node).children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

std::optional<std::string_view> XmlNode::Attribute(std::string_view name) const {
    for (const pugi::xml_attribute attribute : Wrap(node).attributes()) {
        // The match covers the whole name with its prefix. An attribute that is present but empty
        // gives an empty view, not nullopt.
        if (name == attribute.name()) {
            return std::string_view(attribute.value());
        }
    }
    return std::nullopt;
}

std::vector<XmlAttribute> XmlNode::Attributes() const {
    std::vector<XmlAttribute> list;
    for (const pugi::xml_attribute attribute : Wrap(node).attributes()) {
        list.push_back({attribute.name(), attribute.value()});
    }
    return list;
}

XmlNode XmlNode::FirstChildElement() const {
    return Unwrap(ElementFrom(Wrap(node).first_child()));
}

XmlNode XmlNode::NextSiblingElement() const {
    return Unwrap(ElementFrom(Wrap(node).next_sibling()));
}

XmlNode XmlNode::AppendElement(std::string_view name) const {
    if (!IsPlainName(name)) {
        return {};
    }
    pugi::xml_node child = Wrap(node).append_child(pugi::node_element);
    if (!child) {
        return {};
    }
    // pugixml wants a zero-terminated name, which a view does not promise, hence the temporary
    // string. If setting the name fails, the new child is removed again so that no nameless
    // element is saved.
    if (!child.set_name(std::string(name).c_str())) {
        Wrap(node).remove_child(child);
        return {};
    }
    return Unwrap(child);
}

bool XmlNode::AppendText(std::string_view text) const {
    if (!IsWritableText(text)) {
        return false;
    }
    pugi::xml_node child = Wrap(node).append_child(pugi::node_pcdata);
    // The length is passed along because the view need not end in a zero.
    return child && child.set_value(text.data(), text.size());
}

} // namespace Vantrel::Platform::Xml
