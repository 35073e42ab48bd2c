#pragma once

#include "pdf/reader/S_PDF_Destination.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The file a Launch action names, as the local path it converts to (see ConvertLaunchPath);
// empty when F gives none.
struct S_PDF_LaunchFile {
    std::optional<std::u16string> path;
};

// An action dictionary read for what the viewer needs: its kind (S) and, by kind, GoTo's
// destination, GoToR's destination (its page element is a page number in the other file) and
// file, Launch's file and URI's address. These are data only: reading an action never opens,
// runs or fetches anything; the document window decides what to do with it. The record holds
// values of its own, not the dictionary, so that thousands of link actions stay small; Next is
// not followed. One thread; throws only bad_alloc.
struct S_PDF_Action {
    std::string kind;                             // S; empty when absent or no name
    std::optional<S_PDF_Destination> destination; // GoTo, GoToR
    std::optional<std::u16string> file;           // GoToR: F (a string, or UF or F of a file
                                                  // dictionary) as text; empty when F gives none
    std::optional<S_PDF_LaunchFile> launchFile;   // Launch
    std::string uri; // URI's bytes as written (of any kind of action that has the entry)

    // A null or non-dictionary value gives an action without a kind.
    [[nodiscard]] static S_PDF_Action Read(const S_PDF_Object* value,
                                           C_PDF_ObjectResolver& resolver,
                                           const S_PDF_DestinationLookup& lookup);

    [[nodiscard]] std::string_view Kind() const { return kind; }
};

// F of a Launch action as a local path in the form the document window has always opened: a
// string's '/' become '\', a leading '/' is dropped, and "/c/dir/file" becomes "c:\dir\file".
// A file dictionary (/Type /Filespec) gives its UF or F string the same way; other values none.
[[nodiscard]] S_PDF_LaunchFile ConvertLaunchPath(const S_PDF_Object* value,
                                                 C_PDF_ObjectResolver& resolver);

} // namespace Vantrel::QST
