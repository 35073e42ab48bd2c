#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Vantrel::Probe {

// The writer the convert verb runs, told by OUT's extension (lower case): HTML and the page
// image types, the OpenDocument presentation, the layout writer's drawings, OpenDocument text,
// PowerPoint and publication, the spreadsheets, and the Word documents.
enum class ConvertTarget { None, HtmlOrImage, Presentation, LayoutDocument, Spreadsheet, Word };

// OUT's extension in lower case ("" without one): OUT is the second argument that is neither
// an option nor an option's value. Every option of the verb takes one value but the flags
// --multipage, --zero-width-lines, --merge-segments, --excel-special and --sheet-per-page. The
// arguments are not judged here; the target's own parsing does that.
[[nodiscard]] std::string ConvertTargetExtension(std::span<const std::string> args);

[[nodiscard]] ConvertTarget ConvertTargetFor(std::string_view extension);

} // namespace Vantrel::Probe
