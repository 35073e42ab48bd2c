#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

class QPDF;

// Outline items the library adds to a document: written as the catalog's /Outlines tree
// (/First, /Last, /Next, /Prev, /Parent, /Count). A new item goes last under its parent;
// items under an item start closed, so only the top level's count changes. Throws what qpdf
// throws.
namespace Vantrel::Platform::PdfEdit {

// A new item with the title (UTF-8) under `parent`, or at the top level when parent is null.
[[nodiscard]] QPDFObjectHandle
AddOutlineItem(QPDF& pdf, QPDFObjectHandle parent, const std::string& title);
// Takes the item (added by AddOutlineItem) and everything under it out of the tree.
void RemoveOutlineItem(QPDF& pdf, QPDFObjectHandle item);
// The item's action: a destination, a web address, a file to open.
void SetOutlineDestination(QPDFObjectHandle item, QPDFObjectHandle destination);
void SetOutlineAction(QPDFObjectHandle item, QPDFObjectHandle action);

} // namespace Vantrel::Platform::PdfEdit
