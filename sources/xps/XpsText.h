#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// Small text helpers of the XPS parts: numbers in the invariant culture, case-blind names and
// the resolution of part URIs. Pure functions; never throw but std::bad_alloc.

// A number token ("12", "-0.5", "1e3", "+.5"), whole; nullopt for anything else, an empty
// token, one longer than `maxChars` or a value that is not finite.
[[nodiscard]] std::optional<double> ParseXpsNumber(std::string_view token,
                                                   std::size_t maxChars = 64);
// The token with the blanks (space, tab, CR, LF) at both ends removed.
[[nodiscard]] std::string_view TrimXpsBlanks(std::string_view text);
[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The part name (from "/", segments decoded) that `uri` names when read inside the part
// `basePart` (a part name itself, such as "/Documents/1/FixedDocument.fdoc"). A URI from "/"
// is taken from the package root, any other from the folder of the base part; "." and ".."
// segments are resolved, and a fragment or query is dropped. nullopt for a URI that leaves
// the package (a scheme, a network path, ".." above the root), that decodes to a separator,
// a backslash or a control character, or that names no part.
[[nodiscard]] std::optional<std::string> ResolvePartUri(std::string_view basePart,
                                                        std::string_view uri);

} // namespace Vantrel::QST
