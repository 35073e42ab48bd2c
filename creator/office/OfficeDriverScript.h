#pragma once

#include <string_view>

// The UNO script that drives our LibreOffice child for one print, run by the python3 that has
// LibreOffice's UNO bridge. It connects to the child's pipe, answers "ready", then takes one
// request a line (a JSON array of strings) on its standard input and answers each with one
// line: "ok" or "error<TAB>text".
//   ["open", path, password]   loads the document hidden and read-only, macros off; the
//                              password is tried only when not empty
//   ["printer", queue, secs]   makes the queue the document's printer, waiting up to secs
//                              seconds for LibreOffice to list it
//   ["print", "all"|"active"]  prints and returns once the job is with the print server
//                              ("active": a spreadsheet's active sheet only)
//   ["layout", file, "all"|"active", secs]
//                              writes where the document's links, bookmarks, headings and
//                              comments stand on the printed pages into a new file (records in
//                              LayoutHBC.h's form), stopping short after secs seconds; a
//                              spreadsheet's sheets as "print" takes them
//   ["close"], ["quit"]        closes the document; ends LibreOffice
namespace Vantrel::Office {

[[nodiscard]] std::string_view OfficeDriverScript();

} // namespace Vantrel::Office
