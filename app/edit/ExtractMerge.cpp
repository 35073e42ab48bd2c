#include "app/edit/ExtractMerge.h"

#include "app/edit/PageEdits.h"
#include "app/edit/PageRangeChoice.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

#include <cstdio>
#include <system_error>

namespace Vantrel::QST {

namespace {

constexpr std::u16string_view kMergeList = u"Merge_List";

std::u16string Failed(const PdfEditLibrary& library, std::u16string what) {
    return WithLibraryReason(library, std::move(what));
}

std::u16string PathText(const std::filesystem::path& file) {
    return Platform::Utf8ToUtf16Replacing(file.string());
}

// The same file, whether or not both names exist yet.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    return std::filesystem::weakly_canonical(a, error) ==
           std::filesystem::weakly_canonical(b, error);
}

std::u16string ListText(const std::vector<int>& pages) {
    std::string text;
    for (const int page : pages) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(page);
    }
    return {text.begin(), text.end()};
}

} // namespace

std::u16string CheckMergeTarget(const std::vector<S_MergeInput>& inputs,
                                const std::filesystem::path& target) {
    if (inputs.size() < 2) {
        return u"Choose at least two documents to merge.";
    }
    for (const S_MergeInput& input : inputs) {
        if (SameFile(target, input.current) || SameFile(target, input.shown)) {
            return u"The merged file cannot be written over one of the files it is made from: " +
                   PathText(target);
        }
    }
    return {};
}

std::u16string MergeDocuments(PdfEditLibrary& library,
                              const std::vector<S_MergeInput>& inputs,
                              const std::filesystem::path& target) {
    if (std::u16string reason = CheckMergeTarget(inputs, target); !reason.empty()) {
        return reason;
    }
    library.ClearFileList(kMergeList);
    for (const S_MergeInput& input : inputs) {
        if (library.AddToFileList(kMergeList, input.current) == 0) {
            library.ClearFileList(kMergeList);
            return Failed(library, u"Unable to find document: " + PathText(input.shown) + u"!");
        }
    }
    const int merged = library.MergeFileList(kMergeList, target);
    library.ClearFileList(kMergeList);
    if (merged < static_cast<int>(inputs.size())) {
        return Failed(library, u"Failed to merge files!");
    }
    return {};
}

std::vector<std::vector<int>> GroupPages(const std::vector<int>& pages, int perFile) {
    std::vector<std::vector<int>> groups;
    const std::size_t size = static_cast<std::size_t>(std::max(1, perFile));
    for (std::size_t at = 0; at < pages.size(); at += size) {
        groups.emplace_back(pages.begin() + static_cast<std::ptrdiff_t>(at),
                            pages.begin() +
                                static_cast<std::ptrdiff_t>(std::min(pages.size(), at + size)));
    }
    return groups;
}

std::vector<std::filesystem::path>
SplitFileNames(const std::filesystem::path& folder, const std::string& prefix, std::size_t count) {
    std::vector<std::filesystem::path> names;
    for (std::size_t k = 1; k <= count; ++k) {
        char number[32];
        std::snprintf(number, sizeof number, "%03zu", k);
        names.push_back(folder / (prefix + number + ".pdf"));
    }
    return names;
}

std::u16string ExtractPagesToFile(PdfEditLibrary& library,
                                  int documentId,
                                  const std::vector<int>& pages,
                                  const std::filesystem::path& target) {
    if (pages.empty()) {
        return u"Choose the pages to extract.";
    }
    if (library.SelectDocument(documentId) == 0) {
        return Failed(library, u"The document is not open in the PDF editing library.");
    }
    const int copy = library.CopyPagesToNewDocument(ListText(pages));
    if (copy == 0) {
        return Failed(library, u"Failed to copy pages " + ListText(pages) + u"!");
    }
    const TemporaryDocument copied(library, copy);
    if (library.SaveToFile(target) != 1) {
        return Failed(library, u"Failed to write " + PathText(target));
    }
    library.SelectDocument(documentId);
    return {};
}

S_DeleteExtracted
DeleteExtractedPages(PdfEditLibrary& library, int documentId, std::vector<int> pages) {
    if (library.SelectDocument(documentId) == 0) {
        return {Failed(library, u"The document is not open in the PDF editing library."), false};
    }
    SortUniquePages(pages);
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        const int count = library.PageCount();
        if (count <= 1) {
            return {{}, true};
        }
        if (*page < 1 || *page > count || library.DeletePages(*page, 1) == 0) {
            return {Failed(library, u"Failed to delete page " + ListText({*page}) + u"!"), false};
        }
    }
    return {};
}

std::u16string SplitDocument(PdfEditLibrary& library,
                             int documentId,
                             const std::vector<std::vector<int>>& sections,
                             const std::vector<std::filesystem::path>& names) {
    if (sections.size() != names.size()) {
        return u"Each part of the split needs its own file name.";
    }
    for (const std::filesystem::path& name : names) {
        std::error_code error;
        if (std::filesystem::exists(name, error) || error) {
            return u"The file exists already; choose another folder or prefix: " + PathText(name);
        }
    }
    for (std::size_t index = 0; index < sections.size(); ++index) {
        if (std::u16string reason =
                ExtractPagesToFile(library, documentId, sections[index], names[index]);
            !reason.empty()) {
            return reason;
        }
    }
    library.SelectDocument(documentId);
    return {};
}

} // namespace Vantrel::QST
