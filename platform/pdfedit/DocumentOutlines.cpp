#include "platform/pdfedit/DocumentOutlines.h"

#include <qpdf/QPDF.hh>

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

void AddToCount(QPDFObjectHandle node, long long delta, bool isRoot) {
    auto count = node.getKey("/Count");
    long long value = count.isInteger() ? count.getIntValue() : 0;
    if (isRoot) {
        value += delta;
    } else {
        // Items are closed: their count is minus the number of their children.
        value -= delta;
    }
    node.replaceKey("/Count", QPDFObjectHandle::newInteger(value));
}

bool SameObject(QPDFObjectHandle a, QPDFObjectHandle b) {
    return a.isIndirect() && b.isIndirect() && a.getObjGen() == b.getObjGen();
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
    AddToCount(owner, 1, topLevel || !owner.hasKey("/Parent"));
    return item;
}

void RemoveOutlineItem(QPDF& /*pdf*/, QPDFObjectHandle item) {
    auto owner = item.getKey("/Parent");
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
        AddToCount(owner, -1, !owner.hasKey("/Parent"));
    }
    item.removeKey("/Parent");
    item.removeKey("/Prev");
    item.removeKey("/Next");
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
