#pragma once

#include <string>
#include <string_view>

namespace Vantrel::Platform {

// Text from the document made safe for the XML parts of the OpenDocument packages (spreadsheet,
// presentation, drawing), as element text or a double-quoted attribute value: UTF-8, with "&", "<",
// ">" and the double quote as entities; C0 controls other than TAB, LF and CR are dropped, and so
// are U+FFFE and U+FFFF, which XML does not allow; a surrogate pair becomes one four-byte
// sequence and a lone surrogate U+FFFD. Pure; any thread; throws only std::bad_alloc.
[[nodiscard]] std::string OdfXmlText(std::u16string_view text);

} // namespace Vantrel::Platform
