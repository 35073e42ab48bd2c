#pragma once

#include <qpdf/JSON.hh>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Test support for the editing library: fixture files and the outside reader's view of a
// result (qpdf --check, qpdf --json). One thread; throws std::runtime_error when qpdf cannot
// be run or its output cannot be read.
namespace Vantrel::Testing::PdfEdit {

// A document of `pages` pages, each `widthPt` x `heightPt`, page n showing "Page n" in
// Helvetica (text that pdftotext reads back) on a grey ground that covers the page.
void WritePagesPdf(const std::filesystem::path& file,
                   int pages,
                   double widthPt = 612,
                   double heightPt = 792);
// The same document encrypted by qpdf with AES 256 bits, user and owner passwords as given.
void WriteEncryptedPdf(const std::filesystem::path& file,
                       int pages,
                       const std::string& user,
                       const std::string& owner);
// A document whose cross-reference offsets are all wrong (readers must rebuild them).
void WriteDamagedPdf(const std::filesystem::path& file, int pages);

// qpdf --check accepts the file (with the password).
[[nodiscard]] bool QpdfCheckPasses(const std::filesystem::path& file,
                                   const std::string& password = {});

// qpdf --json of the file, parsed.
[[nodiscard]] JSON QpdfJson(const std::filesystem::path& file, const std::string& password = {});

// The member `key` of a dictionary, element `index` of an array.
[[nodiscard]] std::optional<JSON> Member(const JSON& json, std::string_view key);
[[nodiscard]] std::optional<JSON> Element(const JSON& json, std::size_t index);
// The same, throwing std::runtime_error naming the key or index when it is missing.
[[nodiscard]] JSON Get(const JSON& json, std::string_view key);
[[nodiscard]] JSON At(const JSON& json, std::size_t index);
[[nodiscard]] std::size_t ArraySize(const JSON& json);
[[nodiscard]] std::string StringOf(const std::optional<JSON>& json);
[[nodiscard]] double NumberOf(const std::optional<JSON>& json);
[[nodiscard]] bool BoolOf(const std::optional<JSON>& json);

// The value of object "N G R" in qpdf's JSON, and of page `index` (from 0).
[[nodiscard]] JSON ObjectValue(const JSON& json, const std::string& reference);
[[nodiscard]] JSON PageDictionary(const JSON& json, std::size_t index);
// A dictionary entry of page `index`, references followed ("/MediaBox" as [a b c d] numbers).
[[nodiscard]] std::vector<double> NumbersOf(const JSON& json, const JSON& array);

// Where page `page` is not white, in pixels of pdftoppm's drawing at `dpi`: left, top, right,
// bottom (exclusive); all 0 for a white page.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
[[nodiscard]] InkBox PageInk(const std::filesystem::path& file, int page, int dpi);

// The text pdftotext reads from the file's pages first..last.
[[nodiscard]] std::string
PdfText(const std::filesystem::path& file, int first, int last, const std::string& password = {});

} // namespace Vantrel::Testing::PdfEdit
