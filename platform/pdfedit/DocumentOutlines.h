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
// Takes the item and everything under it out of the tree; the counts of the items above it
// that show it (the open ones and the root) lose what it showed.
void RemoveOutlineItem(QPDF& pdf, QPDFObjectHandle item);
// The first item under `parent` (null: the top level), or null when it has none. An item whose
// /Parent is missing or names another item is given `parent`'s (the tree's own) entry, so
// that it can be removed like the items the library made.
[[nodiscard]] QPDFObjectHandle FirstOutlineItem(QPDF& pdf, QPDFObjectHandle parent);
// The item after `item` on its level, or null; given its parent's entry as above.
[[nodiscard]] QPDFObjectHandle NextOutlineItem(QPDFObjectHandle item);
// The item's title (UTF-8; empty when it has none), and a new one.
[[nodiscard]] std::string OutlineTitle(QPDFObjectHandle item);
void SetOutlineTitle(QPDFObjectHandle item, const std::string& title);
// The item's action: a destination, a web address, a file to open.
void SetOutlineDestination(QPDFObjectHandle item, QPDFObjectHandle destination);
void SetOutlineAction(QPDFObjectHandle item, QPDFObjectHandle action);

} // namespace Vantrel::Platform::PdfEdit
