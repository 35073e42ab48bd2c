/*
 * Turns a face name taken from a document into a family to look for among the installed fonts.
 * ParseFaceName takes style words off the end, and SubstituteFamily looks up what is left, so the
 * table holds bare families. Both compare through FaceNamesEqual, which folds only A to Z. No
 * state is kept between calls.
 */
#include "platform/fonts/FaceSubstitute.h"

#include "platform/fonts/InstalledFace.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Vantrel::Platform::Fonts {
namespace {

constexpr char16_t FoldAscii(char16_t c) noexcept {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EndsWithWord(std::u16string_view text, std::u16string_view word) noexcept {
    // The text must be longer than the word, so that there is a unit before it to test for a
    // space; "Bold" alone stays a family.
    return text.size() > word.size() && text[text.size() - word.size() - 1] == u' ' &&
           FaceNamesEqual(text.substr(text.size() - word.size()), word);
}

// Families whose metrics converted documents and their templates expect, and the packaged faces
// with the same advance widths.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 8> kSubstitutes{{
    {u"Times New Roman", u"Liberation Serif"},
    {u"Arial", u"Liberation Sans"},
    {u"Courier New", u"Liberation Mono"},
    {u"Arial Narrow", u"Nimbus Sans Narrow"},
    {u"Symbol", u"Standard Symbols PS"},
    {u"Arial Unicode MS", u"DejaVu Sans"},
    {u"Helvetica", u"Liberation Sans"},
    {u"Times", u"Liberation Serif"},
}};

} // namespace

bool FaceNamesEqual(std::u16string_view a, std::u16string_view b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

std::u16string BoundFaceName(std::u16string_view name) {
    if (name.size() <= kMaxFaceNameUnits) {
        return std::u16string(name);
    }
    name = name.substr(0, kMaxFaceNameUnits);
    // A high surrogate left at the cut has lost its low half, so it goes too and the result is one
    // unit shorter.
    if (name.back() >= 0xD800 && name.back() <= 0xDBFF) {
        name.remove_suffix(1);
    }
    return std::u16string(name);
}

FaceRequest ParseFaceName(std::u16string_view faceName) {
    FaceRequest request;
    // Style words come in either order; two passes take both off.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::u16string_view word : {u"Italic", u"Oblique"}) {
            if (!request.italic && EndsWithWord(faceName, word)) {
                request.italic = true;
                faceName.remove_suffix(word.size() + 1);
            }
        }
        // "Arial Italic Bold" loses " Bold" here in the first pass, which exposes " Italic" to the
        // second.
        if (!request.bold && EndsWithWord(faceName, u"Bold")) {
            request.bold = true;
            faceName.remove_suffix(5);
        }
    }
    request.family = std::u16string(faceName);
    return request;
}

std::u16string SubstituteFamily(std::u16string_view family) {
    for (const auto& [product, installed] : kSubstitutes) {
        // The whole name must match, so "Arial Narrow" does not stop at the "Arial" entry.
        if (FaceNamesEqual(family, product)) {
            return std::u16string(installed);
        }
    }
    return std::u16string(family);
}

} // namespace Vantrel::Platform::Fonts
