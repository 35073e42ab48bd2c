#pragma once

#include "pdf/reader/S_PDF_EmbeddedFileEntry.h"
#include "pdf/reader/S_PDF_NameTreeNode.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;

// The catalog's Names dictionary: the Dests name tree (named destinations) and the
// EmbeddedFiles name tree with a record per embedded file. The embedded files' count and names
// are kept here for the document window to copy when it registers the document, rather than
// in process-wide variables that the next document would overwrite. Named-destination lookup
// goes through an index built once, so a document with many named destinations and many
// outline items or links stays linear. Both trees are bounded (see S_PDF_NameTreeNode).
// Immutable after construction; one thread; throws only bad_alloc.
class C_PDF_NameDictionary {
  public:
    // A null or non-dictionary `namesValue` gives an empty dictionary.
    C_PDF_NameDictionary(const S_PDF_Object* namesValue,
                         C_PDF_ObjectResolver& resolver,
                         const S_PDF_Limits& limits);
    ~C_PDF_NameDictionary();
    C_PDF_NameDictionary(const C_PDF_NameDictionary&) = delete;
    C_PDF_NameDictionary& operator=(const C_PDF_NameDictionary&) = delete;

    // The resolved Names dictionary (null when the catalog has none); Dests, AP, Pages,
    // Templates, IDS, URLS, EmbeddedFiles, AlternatePresentations, Renditions are looked up in it.
    [[nodiscard]] const S_PDF_Object* Dictionary() const { return names.get(); }

    // The value the Dests tree holds for `name` (compared as bytes up to a zero byte, exact
    // case): the first match in tree order, borrowed, possibly a reference; null when absent.
    [[nodiscard]] const S_PDF_Object* FindDestination(std::span<const std::uint8_t> name) const;
    [[nodiscard]] const S_PDF_NameTreeNode* DestsTree() const { return destsTree.get(); }

    [[nodiscard]] const std::vector<S_PDF_EmbeddedFileEntry>& EmbeddedFiles() const {
        return files;
    }
    [[nodiscard]] int EmbeddedFileCount() const { return static_cast<int>(files.size()); }
    // The embedded files' names in tree order.
    [[nodiscard]] std::vector<std::u16string> EmbeddedFileNames() const;

  private:
    void IndexDestinations();
    void ReadEmbeddedFiles(C_PDF_ObjectResolver& resolver, const S_PDF_Limits& limits);

    std::unique_ptr<S_PDF_Object> names;
    std::unique_ptr<S_PDF_NameTreeNode> destsTree;
    std::unordered_map<std::string, const S_PDF_Object*> destsIndex;
    std::unique_ptr<S_PDF_NameTreeNode>
        embeddedTree; // direct file dictionaries are borrowed from it
    std::vector<S_PDF_EmbeddedFileEntry> files;
};

} // namespace Vantrel::QST
