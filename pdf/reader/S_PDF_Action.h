#pragma once

#include "pdf/reader/S_PDF_Destination.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The file a Launch action names: F as resolved and the path it converts to (see
// ConvertLaunchPath), empty when F gives none.
struct S_PDF_LaunchFile {
    S_PDF_ResolvedValue file;
    std::optional<std::u16string> path;
};

// An action dictionary read for what the viewer needs: its kind (S) and, by kind, GoTo's
// destination, GoToR's destination (its page element is a page number in the other file),
// Launch's file and URI's address. These are data only: reading an action never opens, runs
// or fetches anything; the document window decides what to do with it. Entries are looked up
// on demand in the owned dictionary (Type, S, Next, D, F, NewWindow, Win, Mac, Unix, URI,
// IsMap); Next is not followed. One thread; throws only bad_alloc.
struct S_PDF_Action {
    S_PDF_ResolvedValue dictionary;
    std::optional<S_PDF_Destination> destination; // GoTo, GoToR
    std::optional<S_PDF_LaunchFile> launchFile;   // Launch

    // A null or non-dictionary value gives an action without a kind.
    [[nodiscard]] static S_PDF_Action Read(const S_PDF_Object* value,
                                           C_PDF_ObjectResolver& resolver,
                                           const S_PDF_DestinationLookup& lookup);

    [[nodiscard]] std::string_view Kind() const;
    [[nodiscard]] const S_PDF_Object* Value(std::string_view key) const {
        return dictionary.Lookup(key);
    }
};

// F of a Launch action as a local path in the form the document window has always opened: a
// string's '/' become '\', a leading '/' is dropped, and "/c/dir/file" becomes "c:\dir\file".
// A file dictionary (/Type /Filespec) gives its UF or F string the same way; other values none.
[[nodiscard]] S_PDF_LaunchFile ConvertLaunchPath(const S_PDF_Object* value,
                                                 C_PDF_ObjectResolver& resolver);

} // namespace Vantrel::QST
