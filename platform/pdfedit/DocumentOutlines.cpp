#include "platform/pdfedit/DocumentOutlines.h"

#include <qpdf/QPDF.hh>

#include <algorithm>

namespace Vantrel::Platform::PdfEdit {

namespace {

QPDFObjectHandle OutlineRoot(QPDF& pdf) {
    auto catalog = pdf.getRoot();
    auto root = catalog.getKey("/Outlines");
    if (root.isDictionary()) {
        return root;
    }
    auto dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    dict.replaceKey("/Count", QPDFObjectHandle::newInteger(0));
    root = pdf.makeIndirectObject(dict);
    catalog.replaceKey("/Outlines", root);
    return root;
}

// Deeper outlines than this are not followed up the tree (a /Parent loop ends there).
constexpr int kMaxOutlineDepth = 1000;

long long CountOf(QPDFObjectHandle node) {
    auto count = node.getKey("/Count");
    return count.isInteger() ? count.getIntValue() : 0;
}

// `delta` items more (or fewer) are shown under `owner`: the root counts every shown item, an
// open item (positive count) the shown items below it and passes the change up, a closed one
// (count zero or negative) minus the items it would show, and it hides the change from the
// items above it. A new item goes under a closed one.
void ChangeShownCount(QPDFObjectHandle owner, long long delta) {
    for (int depth = 0; owner.isDictionary() && depth < kMaxOutlineDepth; ++depth) {
        const long long value = CountOf(owner);
        if (!owner.hasKey("/Parent")) {
            owner.replaceKey("/Count", QPDFObjectHandle::newInteger(std::max(0LL, value + delta)));
            return;
        }
        if (value <= 0) {
            owner.replaceKey("/Count", QPDFObjectHandle::newInteger(std::min(0LL, value - delta)));
            return;
        }
        owner.replaceKey("/Count", QPDFObjectHandle::newInteger(std::max(0LL, value + delta)));
        owner = owner.getKey("/Parent");
    }
}

bool SameObject(QPDFObjectHandle a, QPDFObjectHandle b) {
    return a.isIndirect() && b.isIndirect() && a.getObjGen() == b.getObjGen();
}

// The item of the walk (null when there is none), with `owner` as its parent.
QPDFObjectHandle Adopted(QPDFObjectHandle item, QPDFObjectHandle owner) {
    if (!item.isDictionary() || !item.isIndirect()) {
        return QPDFObjectHandle::newNull();
    }
    if (owner.isDictionary() && !SameObject(item.getKey("/Parent"), owner)) {
        item.replaceKey("/Parent", owner);
    }
    return item;
}

} // namespace

QPDFObjectHandle AddOutlineItem(QPDF& pdf, QPDFObjectHandle parent, const std::string& title) {
    const bool topLevel = parent.isNull();
    auto owner = topLevel ? OutlineRoot(pdf) : parent;
    auto dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
    dict.replaceKey("/Parent", owner);
    auto item = pdf.makeIndirectObject(dict);
    auto last = owner.getKey("/Last");
    if (last.isDictionary()) {
        last.replaceKey("/Next", item);
        item.replaceKey("/Prev", last);
    } else {
        owner.replaceKey("/First", item);
    }
    owner.replaceKey("/Last", item);
    ChangeShownCount(owner, 1);
    return item;
}

void RemoveOutlineItem(QPDF& /*pdf*/, QPDFObjectHandle item) {
    auto owner = item.getKey("/Parent");
    // The item itself, and what it shows below it when it is open.
    const long long shown = 1 + std::max(0LL, CountOf(item));
    auto prev = item.getKey("/Prev");
    auto next = item.getKey("/Next");
    if (prev.isDictionary()) {
        if (next.isDictionary()) {
            prev.replaceKey("/Next", next);
        } else {
            prev.removeKey("/Next");
        }
    }
    if (next.isDictionary()) {
        if (prev.isDictionary()) {
            next.replaceKey("/Prev", prev);
        } else {
            next.removeKey("/Prev");
        }
    }
    if (owner.isDictionary()) {
        if (SameObject(owner.getKey("/First"), item)) {
            owner.replaceKey("/First", next.isDictionary() ? next : QPDFObjectHandle::newNull());
        }
        if (SameObject(owner.getKey("/Last"), item)) {
            owner.replaceKey("/Last", prev.isDictionary() ? prev : QPDFObjectHandle::newNull());
        }
        if (owner.getKey("/First").isNull()) {
            owner.removeKey("/First");
            owner.removeKey("/Last");
        }
        ChangeShownCount(owner, -shown);
    }
    item.removeKey("/Parent");
    item.removeKey("/Prev");
    item.removeKey("/Next");
}

QPDFObjectHandle FirstOutlineItem(QPDF& pdf, QPDFObjectHandle parent) {
    auto owner = parent.isNull() ? pdf.getRoot().getKey("/Outlines") : parent;
    if (!owner.isDictionary()) {
        return QPDFObjectHandle::newNull();
    }
    return Adopted(owner.getKey("/First"), owner);
}

QPDFObjectHandle NextOutlineItem(QPDFObjectHandle item) {
    return Adopted(item.getKey("/Next"), item.getKey("/Parent"));
}

std::string OutlineTitle(QPDFObjectHandle item) {
    auto title = item.getKey("/Title");
    return title.isString() ? title.getUTF8Value() : std::string();
}

void SetOutlineTitle(QPDFObjectHandle item, const std::string& title) {
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
}

void SetOutlineDestination(QPDFObjectHandle item, QPDFObjectHandle destination) {
    item.removeKey("/A");
    item.replaceKey("/Dest", destination);
}

void SetOutlineAction(QPDFObjectHandle item, QPDFObjectHandle action) {
    item.removeKey("/Dest");
    item.replaceKey("/A", action);
}

} // namespace Vantrel::Platform::PdfEdit
