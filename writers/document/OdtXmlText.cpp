#include "writers/document/OdtXmlText.h"

#include "platform/fonts/FaceSubstitute.h"

namespace Vantrel::QST {

namespace {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point at `i`, advancing over a surrogate pair; a lone surrogate reads as U+FFFD.
char32_t CodePointAt(std::u16string_view text, std::size_t& i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
        ++i;
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i] - 0xDC00);
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return 0xFFFD;
    }
    return c;
}

// Appends the character escaped for XML; false when it has no XML form (it is dropped).
bool AppendEscaped(std::string& out, char32_t code) {
    switch (code) {
    case U'&':
        out += "&amp;";
        return true;
    case U'<':
        out += "&lt;";
        return true;
    case U'>':
        out += "&gt;";
        return true;
    case U'"':
        out += "&quot;";
        return true;
    case U'\'':
        out += "&apos;";
        return true;
    default:
        break;
    }
    if (code < 0x20 || code == 0xFFFE || code == 0xFFFF) {
        return false;
    }
    AppendUtf8(out, code);
    return true;
}

} // namespace

void AppendOdtXmlText(std::string& out, std::u16string_view text, bool& blankBefore) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t code = CodePointAt(text, i);
        if (code == U' ') {
            out += blankBefore ? "<text:s/>" : " ";
            blankBefore = true;
            continue;
        }
        if (code == U'\t') {
            out += "<text:tab/>";
        } else if (code == U'\n' || code == U'\r') {
            if (code == U'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            out += "<text:line-break/>";
        } else if (!AppendEscaped(out, code)) {
            continue;
        }
        blankBefore = false;
    }
}

void AppendXmlAttributeText(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        AppendEscaped(out, CodePointAt(text, i));
    }
}

std::string XmlAttributeText(std::u16string_view text) {
    std::string out;
    AppendXmlAttributeText(out, text);
    return out;
}

S_OdtFaceName CleanOdtFaceName(std::u16string_view faceName) {
    std::u16string kept;
    for (const char16_t c : faceName) {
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
