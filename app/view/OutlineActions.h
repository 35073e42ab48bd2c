#pragma once

#include "sources/document/C_Document.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Vantrel::QST {

class C_PDF_View;

// What an outline entry's (or a link's) action comes to, decided without doing anything:
// a jump inside the document; a web address opened after a question, only for http, https
// and mailto (any other address is refused with a message); another document opened in the
// viewer (GoToR: the file named relative to the linking document's folder, its case kept,
// ".pdf" added to a name without extension); a launched file opened in the viewer after a
// question showing its full path when it is a document the viewer shows, and refused
// otherwise: a program or script is never run.
struct S_OutlinePlan {
    enum class Kind { Nothing, Jump, OpenAddress, RefuseAddress, OpenDocument, RefuseLaunch };
    Kind kind = Kind::Nothing;
    S_DocumentTarget target;    // Jump; OpenDocument (the page in the other document)
    std::string address;        // OpenAddress, RefuseAddress
    std::filesystem::path file; // OpenDocument, RefuseLaunch
    bool askFirst = false;      // OpenDocument from a Launch action
};

[[nodiscard]] S_OutlinePlan PlanOutlineAction(DocumentActionKind action,
                                              const S_DocumentTarget& target,
                                              const std::string& uri,
                                              const std::filesystem::path& documentFolder);

// What carrying out a plan may do outside the view: open an address with the desktop's
// handler, open a document in a new tab at a target.
struct S_OutlineEffects {
    std::function<void(const std::string& address)> openAddress;
    std::function<void(const std::filesystem::path& file, const S_DocumentTarget& target)>
        openDocument;
};
// The desktop's address handler and the viewer's own File › Open.
[[nodiscard]] S_OutlineEffects DefaultOutlineEffects();

// Carries out the action of an outline entry for the view's document: jumps in the view, or
// asks and opens as planned. The questions and refusals are the program's message boxes.
void ExecuteOutlineAction(C_PDF_View& view,
                          const S_DocumentOutlineEntry& entry,
                          const S_OutlineEffects& effects);
// The same for a link of a page.
void ExecuteLinkAction(C_PDF_View& view,
                       const S_DocumentLink& link,
                       const S_OutlineEffects& effects);

} // namespace Vantrel::QST
