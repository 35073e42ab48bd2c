/*
 * Inserts, deletes, moves and copies whole pages of an open document. Page numbers start at 1 and
 * are checked before anything changes, so a number out of range throws and leaves the document as
 * it was. Adding or removing a page shifts the numbers after it, so the functions fetch page
 * handles first and work with those.
 */
#include "platform/pdfedit/PageEditing.h"

#include "platform/pdfedit/PdfEditDocument.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <stdexcept>
#include <string>

namespace Vantrel::Platform::PdfEdit {

namespace {

// A4 in points, for a blank page of a document that has no page to take a size from.
constexpr PdfRect kA4{0, 0, 595.276, 841.89};

// The last allowed start is PageCount() - count + 1: with 5 pages and a count of 2, first may be 4
// but not 5.
void CheckRange(PdfEditDocument& document, int first, int count) {
    if (count < 1 || first < 1 || first > document.PageCount() - count + 1) {
        throw std::out_of_range("pages " + std::to_string(first) + " to " +
                                std::to_string(first + count - 1) + " do not exist");
    }
}

// Makes a new object on each call, so inserted pages stay independent. The page has its own empty
// /Resources and no /Contents.
QPDFObjectHandle BlankPage(QPDF& pdf, const PdfRect& size) {
    auto page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                     size.llx, size.lly, size.urx, size.ury)));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return pdf.makeIndirectObject(page);
}

} // namespace

void InsertBlankPages(PdfEditDocument& document, int position, int count) {
    const int pageCount = document.PageCount();
    if (position < 1 || position > pageCount + 1 || count < 1 || count > kMaxPagesPerCall) {
        throw std::out_of_range("cannot insert " + std::to_string(count) + " pages at " +
                                std::to_string(position));
    }
    auto& pdf = document.Pdf();
    // The size comes from the page now at the position, or from the last page when adding at the
    // end: with 3 pages, position 2 takes page 2 and position 4 takes page 3.
    const PdfRect size =
        pageCount > 0 ? document.MediaBox(position <= pageCount ? position : pageCount) : kA4;
    if (position > pageCount) {
        for (int i = 0; i < count; ++i) {
            pdf.addPage(BlankPage(pdf, size), false);
        }
        return;
    }
    // The handle keeps naming the same page while each insertion moves its number up.
    const auto before = document.Page(position);
    for (int i = 0; i < count; ++i) {
        pdf.addPageAt(BlankPage(pdf, size), true, before);
    }
}

void DeletePages(PdfEditDocument& document, int firstPage, int count) {
    CheckRange(document, firstPage, count);
    // Collected before the first removal: once page 2 is gone, the old page 3 answers to number 2,
    // and asking for 3 would give the old page 4.
    std::vector<QPDFObjectHandle> doomed;
    doomed.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        doomed.push_back(document.Page(firstPage + i));
    }
    for (auto& page : doomed) {
        document.Pdf().removePage(page);
    }
}

// The position is the number the page has afterwards. Moving 2 to 4 among 5 pages leaves 1, 3, 4,
// 5; the page goes before the old 5, giving 1, 3, 4, 2, 5. Moving it to 5 finds only 4 pages left,
// so it is appended.
void MovePage(PdfEditDocument& document, int page, int position) {
    CheckRange(document, page, 1);
    CheckRange(document, position, 1);
    if (page == position) {
        return;
    }
    auto moving = document.Page(page);
    auto& pdf = document.Pdf();
    pdf.removePage(moving);
    // After the removal the page at `position` is the one the moved page goes before, unless it
    // goes to the end.
    if (static_cast<std::size_t>(position) > pdf.getAllPages().size()) {
        pdf.addPage(moving, false);
        return;
    }
    pdf.addPageAt(moving, true, document.Page(position));
}

void AppendPageCopies(PdfEditDocument& target,
                      PdfEditDocument& source,
                      const std::vector<int>& pages) {
    // The whole list is checked before the first copy, so one bad number adds no page.
    for (int number : pages) {
        CheckRange(source, number, 1);
    }
    if (pages.size() > static_cast<std::size_t>(kMaxPagesPerCall)) {
        throw std::length_error("too many pages");
    }
    const bool same = &target == &source;
    std::vector<QPDFObjectHandle> copies;
    copies.reserve(pages.size());
    for (int number : pages) {
        // The copied dictionary still shares resources with the original page, which is why
        // AddPageResource copies them before adding a name.
        auto page = source.Page(number);
        // A page of the document itself is added as a copy of its dictionary; qpdf copies a
        // page of another document, objects and all.
        copies.push_back(same ? QPDFPageObjectHelper(page).shallowCopyPage().getObjectHandle()
                              : page);
    }
    for (auto& page : copies) {
        target.Pdf().addPage(page, false);
    }
    // qpdf may read stream data of copied pages from the source as late as the final write, so the
    // target keeps the source alive. Within one document there is nothing extra to hold.
    if (!same) {
        target.KeepSource(source.SharedPdf());
    }
}

} // namespace Vantrel::Platform::PdfEdit
