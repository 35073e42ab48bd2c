/*
 * Builds the pdfmark lines for comments, links, destinations and outline entries, and the page
 * markers that go between them. Text from the caller passes through one of three converters,
 * depending on whether it ends up in a string, a name or a web address. None of them lets a plain
 * "@" through, so that character is left to the page markers, which end with it. Nothing is stored
 * here; the caller's current page, passed by reference, is the only state that changes.
 */
#include "creator/library/HBCFormat.h"

#include "platform/text/Utf.h"

namespace Vantrel::KRD {

namespace {

// Writes three digits even for small values, so that a digit following in the text cannot be read
// as part of the escape. 0xFE gives 3, 7 and 6, that is "\376".
void AppendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

void AppendStringByte(std::string& out, unsigned char byte) {
    if (byte == '\\' || byte == '(' || byte == ')') {
        out += '\\';
        out += static_cast<char>(byte);
    } else if (byte == '@' || byte < 0x20 || byte >= 0x7F) {
        AppendOctal(out, byte);
    } else {
        out += static_cast<char>(byte);
    }
}

std::string Number(std::int32_t value) {
    return std::to_string(value);
}

} // namespace

// Plain ASCII stays one byte a character. One character beyond it turns the whole string into
// UTF-16 with the high byte first, behind the mark FE FF, since a PDF string cannot mix the two
// forms. U+00E9 alone becomes "\376\377\000\351". Empty text stays empty, without a mark.
std::string EscapeHBCText(std::u16string_view text) {
    std::string out;
    bool ascii = true;
    for (const char16_t unit : text) {
        ascii = ascii && unit < 0x80;
    }
    if (ascii) {
        for (const char16_t unit : text) {
            AppendStringByte(out, static_cast<unsigned char>(unit));
        }
        return out;
    }
    AppendStringByte(out, 0xFE);
    AppendStringByte(out, 0xFF);
    for (const char16_t unit : text) {
        AppendStringByte(out, static_cast<unsigned char>(unit >> 8));
        AppendStringByte(out, static_cast<unsigned char>(unit & 0xFF));
    }
    return out;
}

// Links, destinations and outline entries all use this conversion, which is why their names still
// match; a change must reach all three. It is not one to one: "a b" and "a_b" both become "a_b",
// and a character of two UTF-8 bytes becomes two underscores.
std::string HBCDestinationName(std::u16string_view name) {
    std::string out;
    for (const char byte : Platform::Utf16ToUtf8(name)) {
        const auto c = static_cast<unsigned char>(byte);
        const bool delimiter =
            std::string_view("()<>[]{}/%@#").find(byte) != std::string_view::npos;
        out += (c <= 0x20 || c >= 0x7F || delimiter) ? '_' : byte;
    }
    return out;
}

// A blank becomes "%20". A "%" already in the address stays, so an encoded address is not encoded
// twice.
std::string HBCUriText(std::u16string_view address) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : Platform::Utf16ToUtf8(address)) {
        const auto c = static_cast<unsigned char>(byte);
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            // The address stands inside a PostScript string, so its parentheses and backslashes
            // still need escaping.
            AppendStringByte(out, c);
        }
    }
    return out;
}

// The comparison starts at the first character and minds case. An address that is empty or has no
// listed scheme is a file; Internal is never the answer here and must be chosen by the caller.
THBCLinkKind HBCLinkKindOf(std::u16string_view address) {
    for (const std::u16string_view scheme : {u"ftp:", u"mms:", u"http:", u"https:", u"mailto:"}) {
        if (address.substr(0, scheme.size()) == scheme) {
            return THBCLinkKind::Web;
        }
    }
    return THBCLinkKind::File;
}

std::string FormatHBCPageMarker(std::int32_t page) {
    return std::string(kHBCPageMarker) + Number(page) + "@\n";
}

// Gives a marker only when the page differs from the last one. Starting at page 2, calls for 2, 3
// and 3 return nothing, the marker for 3, and nothing.
std::string HBCPageChange(std::int32_t& currentPage, std::int32_t page) {
    if (page == currentPage) {
        return {};
    }
    currentPage = page;
    return FormatHBCPageMarker(page);
}

// Both corners of the rectangle are the same point, because only the position is given.
std::string FormatCommentAnnotation(std::int32_t x,
                                    std::int32_t y,
                                    std::u16string_view author,
                                    std::u16string_view text) {
    return "[/Rect [" + Number(x) + " " + Number(y) + " " + Number(x) + " " + Number(y) +
           "] /Title (" + EscapeHBCText(author) + ") /Contents (" + EscapeHBCText(text) +
           ") /ANN pdfmark\n";
}

// A web link gets a URI action and a file link a launch action: a launch action with a URI
// entry opens nothing in a viewer.
std::string FormatLinkAnnotation(const S_HBCRect& rect,
                                 std::u16string_view target,
                                 std::int32_t& currentPage,
                                 std::int32_t page,
                                 THBCLinkKind kind) {
    // The marker goes ahead of the link and currentPage moves on, so links must be formatted in
    // the order in which they are written.
    std::string line = HBCPageChange(currentPage, page);
    line += "[/Rect [" + Number(rect.left) + " " + Number(rect.top) + " " + Number(rect.right) +
            " " + Number(rect.bottom) + "] ";
    switch (kind) {
    case THBCLinkKind::Web:
        line += "/Border [0 0 0] /Action << /S /URI /URI (" + HBCUriText(target) + ") >>";
        break;
    case THBCLinkKind::File:
        line += "/Border [0 0 0] /Action /Launch /File (" + EscapeHBCText(target) + ")";
        break;
    case THBCLinkKind::Internal:
        line += "/Border [0 0 0] /Dest /" + HBCDestinationName(target);
        break;
    }
    line += " /Subtype /Link /ANN pdfmark\n";
    return line;
}

// The page is named in the line itself, so no marker is needed. The 0 that ends the view keeps the
// reader's zoom as it is.
std::string
FormatDestination(std::u16string_view name, std::int32_t page, std::int32_t xPt, std::int32_t yPt) {
    return "[/Dest /" + HBCDestinationName(name) + " /Page " + Number(page) + " /View [/XYZ " +
           Number(xPt) + " " + Number(yPt) + " 0] /DEST pdfmark\n";
}

// An outline entry names its destination alone: an "/Action /GoTo" beside it would be
// written into the outline item as a key of its own, which PDF does not have.
std::string FormatOutlineEntry(std::u16string_view destination, std::u16string_view title) {
    // The destination becomes a name and the title a string, so the title keeps characters that
    // the name loses.
    return "[/Dest /" + HBCDestinationName(destination) + " /Title (" + EscapeHBCText(title) +
           ") /OUT pdfmark\n";
}

} // namespace Vantrel::KRD
