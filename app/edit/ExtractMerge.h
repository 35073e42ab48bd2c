#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

using Platform::PdfEdit::PdfEditLibrary;

// One document that takes part in a merge: the file it is read from now (its current snapshot,
// so its unsaved edits take part) and the file it stands for (its path name; may be empty).
struct S_MergeInput {
    std::filesystem::path current;
    std::filesystem::path shown;
};

// Why the target cannot take the merge (it is one of the inputs' files, either of its two, or
// fewer than two inputs are given), or an empty text.
[[nodiscard]] std::u16string CheckMergeTarget(const std::vector<S_MergeInput>& inputs,
                                              const std::filesystem::path& target);

// Merges the inputs in order into the target. Refused, with nothing written, when the target is
// one of the inputs' files (either of its two) or fewer than two inputs are given; the target
// is written only once every input was read. The reason, or an empty text.
[[nodiscard]] std::u16string MergeDocuments(PdfEditLibrary& library,
                                            const std::vector<S_MergeInput>& inputs,
                                            const std::filesystem::path& target);

// The pages in groups of `perFile` (the last may be shorter).
[[nodiscard]] std::vector<std::vector<int>> GroupPages(const std::vector<int>& pages, int perFile);

// The split files' names: folder/prefix001.pdf, prefix002.pdf, ...
[[nodiscard]] std::vector<std::filesystem::path>
SplitFileNames(const std::filesystem::path& folder, const std::string& prefix, std::size_t count);

// Writes copies of the pages (in the order given; a page may come more than once) as a new PDF
// file; the document is not changed. The reason, or an empty text.
[[nodiscard]] std::u16string ExtractPagesToFile(PdfEditLibrary& library,
                                                int documentId,
                                                const std::vector<int>& pages,
                                                const std::filesystem::path& target);

// After an extraction that deletes what it took: removes the pages (sorted, each once),
// highest first, until the document has one page left, which stays (`stoppedAtLastPage`).
struct S_DeleteExtracted {
    std::u16string reason; // a failed library call
    bool stoppedAtLastPage = false;
};
[[nodiscard]] S_DeleteExtracted
DeleteExtractedPages(PdfEditLibrary& library, int documentId, std::vector<int> pages);

// Writes each section of the document's pages as its own file under the names given (one per
// section). Refused before anything is written when one of the names exists already (named in
// the reason); a section that cannot be copied or written stops the split with its reason (the
// files written before it stay).
[[nodiscard]] std::u16string SplitDocument(PdfEditLibrary& library,
                                           int documentId,
                                           const std::vector<std::vector<int>>& sections,
                                           const std::vector<std::filesystem::path>& names);

} // namespace Vantrel::QST
