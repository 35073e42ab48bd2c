#pragma once

#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// What a document-wide cache files a resource under. A referenced value is known by its object
// number and generation; a direct value has no numbers of its own, so it is known by the place
// it stands (the resources dictionary that holds it, the category and the entry name). Keying
// every direct value as (-1, -1) would make two inline fonts or shadings of different pages one
// object. Plain value; any thread.
struct S_PDF_ResourceKey {
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::string place; // empty for a reference

    bool operator==(const S_PDF_ResourceKey&) const = default;

    // The key of `value` (the entry's value before resolution) found in `container` under
    // `name`. `container` names the dictionary that holds the entry, see ContainerPlace.
    [[nodiscard]] static S_PDF_ResourceKey
    For(const S_PDF_Object* value, std::string_view container, std::string_view name);

    // The place of a dictionary reached as `value` from `parentPlace` under `key`: its own
    // numbers when it is a reference, else the parent's place with the key appended.
    [[nodiscard]] static std::string
    ContainerPlace(const S_PDF_Object* value, std::string_view parentPlace, std::string_view key);
};

// The place of an object known by its numbers: a letter for what it is to its user (P a page,
// X an XObject, F a font, T a pattern, S a shading, R a referenced dictionary), then the
// object number and generation ("X12.0").
[[nodiscard]] std::string
ObjectPlace(char kind, std::int32_t objectNumber, std::int32_t generation);

struct S_PDF_ResourceKeyHash {
    std::size_t operator()(const S_PDF_ResourceKey& key) const noexcept {
        const std::size_t numbers =
            (static_cast<std::size_t>(static_cast<std::uint32_t>(key.objectNumber)) << 16) ^
            static_cast<std::size_t>(key.generation);
        return numbers ^ std::hash<std::string>{}(key.place);
    }
};

} // namespace Vantrel::QST
