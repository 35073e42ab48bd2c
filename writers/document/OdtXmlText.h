#pragma once

#include <string>
#include <string_view>

namespace Vantrel::QST {

// Text from the PDF made safe for the XML parts of an OpenDocument text. Everything is
// escaped; C0 controls other than TAB, LF and CR are dropped, as are U+FFFE and U+FFFF, which
// XML does not allow; a surrogate pair becomes one four-byte UTF-8 sequence and a lone
// surrogate U+FFFD. Pure functions; any thread; throw only std::bad_alloc.

// Paragraph text: "&", "<", ">", '"' and "'" as entities; TAB as <text:tab/>; LF, CR and CR LF
// as <text:line-break/>; a blank after a blank (or, with `blankBefore` set on entry, the first
// one) as <text:s/>, so runs of blanks survive. `blankBefore` carries the state between calls
// of one paragraph.
void AppendOdtXmlText(std::string& out, std::u16string_view text, bool& blankBefore);

// An attribute value (between double quotes): escaped as above, every control dropped.
void AppendXmlAttributeText(std::string& out, std::u16string_view text);
[[nodiscard]] std::string XmlAttributeText(std::u16string_view text);

// A face name as the font-face declarations and the text styles both name it, so every text
// style finds its declaration: the style words " Bold", " Italic" (and " Oblique") cut off the
// end and kept as flags, controls dropped; an empty result names "Times New Roman".
struct S_OdtFaceName {
    std::u16string name;
    bool bold = false;
    bool italic = false;
};
[[nodiscard]] S_OdtFaceName CleanOdtFaceName(std::u16string_view faceName);

// The svg:font-family value of a cleaned name: the family quoted for the CSS font list, with
// apostrophes unless the name holds one, else double quotes; a name holding both loses its
// apostrophes there. Escaped for the attribute.
[[nodiscard]] std::string OdtFontFamilyValue(std::u16string_view name);

} // namespace Vantrel::QST
