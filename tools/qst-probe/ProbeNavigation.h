#pragma once

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/S_PDF_Action.h"
#include "pdf/reader/S_PDF_Destination.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Vantrel::Probe {

// Opens FILE (the first positional argument; "--password PW" optional) with the full page
// tree, so that destinations anywhere in the document find their page. Throws UsageError for
// bad arguments and std::runtime_error when the file cannot be opened.
[[nodiscard]] std::unique_ptr<QST::C_PDF_Document>
OpenNavigationDocument(std::span<const std::string> args,
                       std::size_t positionalCount,
                       std::vector<std::string>& positional);

// Where a destination or action leads, as the probe prints it: "page N" (from 1; "page ?" when
// the page object is not in the tree), "URI", "file F page N" for a remote go-to, "launch PATH";
// empty when it leads nowhere the probe can name.
[[nodiscard]] std::string TargetText(const QST::S_PDF_Destination& destination,
                                     const QST::S_PDF_Action* action,
                                     const QST::C_PDF_Document& document);

// UTF-16 as UTF-8 for one output line: control characters become spaces.
[[nodiscard]] std::string LineText(std::u16string_view text);

} // namespace Vantrel::Probe
