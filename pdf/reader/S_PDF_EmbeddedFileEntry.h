#pragma once

#include "pdf/reader/S_PDF_ResolvedValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;

// The embedded file stream of a file dictionary, without its data: the stream's dictionary
// (the bytes are dropped once read, so an attachment of any size costs nothing until someone
// fetches it again by its object number) and its Params dictionary.
struct S_PDF_EmbeddedFileStream {
    std::unique_ptr<S_PDF_Object> dictionary; // Type, Subtype, Params, ...
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    S_PDF_ResolvedValue params; // Size, CreationDate, ModDate, Mac, CheckSum

    // Params' Size (bytes of the uncompressed file); empty when absent or not a number.
    std::optional<std::int64_t> sizeBytes;
};

// One file entry found in the EmbeddedFiles name tree: its key, the resolved
// file dictionary (a dictionary, or a plain file-name string), its EF dictionary and the stream
// that EF's F names. Values inside are looked up on demand (Type, FS, F, UF, DOS, Mac, Unix,
// ID, V, RF). Built from hostile data without failing: what cannot be read stays empty.
// One thread; throws only bad_alloc.
struct S_PDF_EmbeddedFileEntry {
    std::u16string name; // the name-tree key, decoded as a text string
    S_PDF_ResolvedValue descriptor;
    S_PDF_ResolvedValue embeddedFiles;          // EF
    const S_PDF_Object* embeddedFile = nullptr; // EF's F, borrowed (usually a reference)
    std::optional<S_PDF_EmbeddedFileStream> stream;

    [[nodiscard]] static S_PDF_EmbeddedFileEntry Read(const S_PDF_Object* value,
                                                      C_PDF_ObjectResolver& resolver);

    // The file name the entry gives (UF, else F, else the plain string), decoded.
    [[nodiscard]] std::u16string FileName() const;
};

} // namespace Vantrel::QST
