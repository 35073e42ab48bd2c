/*
 * Turns UTF-16 text and face names into the escaped UTF-8 that the ODT's XML parts need. Paragraph
 * text is handled code point by code point, with blanks, tabs and line ends written as elements
 * where plain characters would be lost; attribute text goes through the shared escaper in one
 * call. Face names are cleaned first and then quoted for the font list.
 */
#include "writers/document/OdtXmlText.h"

#include "platform/fonts/FaceSubstitute.h"
#include "platform/text/Utf.h"
#include "platform/text/XmlText.h"

namespace Vantrel::QST {

namespace {

// Everything is escaped, apostrophes too; paragraph text writes its tabs and line breaks as
// elements, and an attribute drops them.
constexpr Platform::S_XmlEscaping kOdtEscaping{Platform::XmlApostrophe::Entity,
                                               Platform::XmlLineControls::Dropped};

} // namespace

void AppendOdtXmlText(std::string& out, std::u16string_view text, bool& blankBefore) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = Platform::ReadCodePoint(text, pos);
        if (code == U' ') {
            // XML readers of OpenDocument collapse runs of blanks, so the first stays a plain
            // blank and each one directly after it becomes an element.
            out += blankBefore ? "<text:s/>" : " ";
            blankBefore = true;
            continue;
        }
        if (code == U'\t') {
            out += "<text:tab/>";
        } else if (code == U'\n' || code == U'\r') {
            if (code == U'\r' && pos < text.size() && text[pos] == u'\n') {
                ++pos;
            }
            out += "<text:line-break/>";
        } else if (!Platform::AppendXmlCodePoint(out, code, kOdtEscaping)) {
            // A dropped character leaves blankBefore alone: in blank, NUL, blank the two blanks
            // end up adjacent, and the second must still be an element.
            continue;
        }
        blankBefore = false;
    }
}

void AppendXmlAttributeText(std::string& out, std::u16string_view text) {
    Platform::AppendXmlText(out, text, kOdtEscaping);
}

std::string XmlAttributeText(std::u16string_view text) {
    std::string out;
    AppendXmlAttributeText(out, text);
    return out;
}

S_OdtFaceName CleanOdtFaceName(std::u16string_view faceName) {
    std::u16string kept;
    for (const char16_t c : faceName) {
        // Controls go before the name is parsed, so one at the end can't hide a style word.
        if (c >= 0x20 && c != 0x7F) {
            kept.push_back(c);
        }
    }
    const Platform::Fonts::FaceRequest face = Platform::Fonts::ParseFaceName(kept);
    S_OdtFaceName clean{face.family, face.bold, face.italic};
    while (!clean.name.empty() && clean.name.back() == u' ') {
        clean.name.pop_back();
    }
    if (clean.name.empty()) {
        clean.name = u"Times New Roman";
    }
    return clean;
}

std::string OdtFontFamilyValue(std::u16string_view name) {
    const bool apostrophe = name.find(u'\'') != std::u16string_view::npos;
    const bool quote = name.find(u'"') != std::u16string_view::npos;
    // O'Neil gets double quotes, A"B gets apostrophes. The quotes are entities because the
    // attribute itself stands in double quotes.
    if (!apostrophe || quote) {
        std::u16string family;
        for (const char16_t c : name) {
            if (c != u'\'') {
                family.push_back(c);
            }
        }
        return "&apos;" + XmlAttributeText(family) + "&apos;";
    }
    return "&quot;" + XmlAttributeText(name) + "&quot;";
}

} // namespace Vantrel::QST
