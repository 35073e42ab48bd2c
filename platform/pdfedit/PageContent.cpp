/*
 * Adds content and resources to pages and turns whole pages into reusable forms. CaptureForm makes
 * the form, and DrawForm places it, either straight on the page through AddPageResource and
 * AppendPageContent or, for opacity and underlay, through PlaceDrawing. The document object holds
 * the shared state: the content streams already made, by their text, and the pages already wrapped
 * in q and Q. A resource is added before the content that uses it, because the content needs the
 * name that AddPageResource returns.
 */
#include "platform/pdfedit/PageContent.h"

#include "platform/pdfedit/PageDrawing.h"
#include "platform/pdfedit/PdfEditDocument.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Vantrel::Platform::PdfEdit {

namespace {

// A box may name any two opposite corners: [612 792 0 0] becomes 0, 0, 612, 792.
PdfRect RectOf(QPDFObjectHandle box) {
    const auto r = box.getArrayAsRectangle();
    return {std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx),
            std::max(r.lly, r.ury)};
}

QPDFObjectHandle BoxArray(const PdfRect& r) {
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(r.llx, r.lly, r.urx, r.ury));
}

// One stream per content text: placing the same drawing on many pages adds no stream per page.
QPDFObjectHandle SharedContentStream(PdfEditDocument& document, std::string_view content) {
    // The full text is the key. A stream in this map may be in use on several pages, so changing
    // one in place would change them all.
    std::string text(content);
    auto found = document.contentStreams.find(text);
    if (found == document.contentStreams.end()) {
        auto stream = document.Pdf().newStream(text);
        found = document.contentStreams.emplace(std::move(text), stream).first;
    }
    return found->second;
}

void WrapPageContentOnce(PdfEditDocument& document, QPDFObjectHandle page) {
    // Marks the page by object number on the first call; a second wrap would take in drawings
    // added since. A page without content is marked too and gets no q and Q.
    if (!document.wrappedPages.insert(page.getObjGen()).second) {
        return;
    }
    QPDFPageObjectHelper helper(page);
    if (page.getKey("/Contents").isNull()) {
        return;
    }
    helper.addPageContents(SharedContentStream(document, "q\n"), true);
    // The leading line break keeps Q apart from the last token of the page's own content.
    helper.addPageContents(SharedContentStream(document, "\nQ\n"), false);
}

} // namespace

std::string PdfNumber(double value) {
    // PDF content has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("a length is not a number");
    }
    // Clears rounding noise, such as the 6e-17 computed for the cosine of 90 degrees, which with a
    // minus sign would come out as "-0".
    if (std::fabs(value) < 1e-9) {
        value = 0;
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    std::string number(text, result.ptr);
    // "12.500000" -> "12.5", "3.000000" -> "3"
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') {
        number.pop_back();
    }
    return number;
}

void AppendPageContent(PdfEditDocument& document, int pageNumber, std::string_view content) {
    auto page = document.Page(pageNumber);
    // Wrapping comes first so that the new stream lands after the closing Q and starts from the
    // page's initial graphics state.
    WrapPageContentOnce(document, page);
    QPDFPageObjectHelper(page).addPageContents(SharedContentStream(document, content), false);
}

// Does no wrapping: the content runs before the page's own, so it must restore any graphics state
// it changes. A later call goes beneath an earlier one.
void PrependPageContent(PdfEditDocument& document, int pageNumber, std::string_view content) {
    QPDFPageObjectHelper(document.Page(pageNumber))
        .addPageContents(SharedContentStream(document, content), true);
}

std::string AddPageResource(PdfEditDocument& document,
                            int pageNumber,
                            const std::string& category,
                            std::string_view prefix,
                            QPDFObjectHandle object) {
    QPDFPageObjectHelper page(document.Page(pageNumber));
    // The resources and their group may be shared with other pages (inherited, indirect, or
    // direct objects that a copied page still shares): both are copied for this page before a
    // name is added.
    auto resources = page.getAttribute("/Resources", false);
    resources =
        resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
    // From here the page has its own /Resources, which takes the place of an inherited one; the
    // copy keeps the entries that the page's content already uses.
    page.getObjectHandle().replaceKey("/Resources", resources);
    auto group = resources.getKey(category);
    group = group.isDictionary() ? group.shallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey(category, group);
    // Counting starts at 1 and skips names in use: with /Fm1 taken, the prefix "Fm" gives /Fm2.
    // Adding the same object twice gives it two names.
    int suffix = 1;
    const std::string name =
        resources.getUniqueResourceName(std::string("/").append(prefix), suffix);
    group.replaceKey(name, object);
    return name;
}

int PageRotationOf(QPDFObjectHandle page) {
    auto rotate = QPDFPageObjectHelper(page).getAttribute("/Rotate", false);
    // A missing or non-integer value, such as the real 90.0, counts as no rotation.
    if (!rotate.isInteger()) {
        return 0;
    }
    const long long degrees = rotate.getIntValue();
    const int turned = NormaliseRotation(degrees);
    return turned % 90 == 0 ? turned : 0;
}

CapturedPage CaptureForm(PdfEditDocument& document, int pageNumber, bool cropBox) {
    QPDFPageObjectHelper page(document.Page(pageNumber));
    // With false, qpdf leaves the page's rotation out of the form; it is returned beside the form
    // for DrawForm to apply.
    auto form = page.getFormXObjectForPage(false);
    const PdfRect media = document.MediaBox(pageNumber);
    PdfRect box = media;
    if (cropBox) {
        auto crop = page.getAttribute("/CropBox", false);
        if (crop.isRectangle()) {
            const PdfRect c = RectOf(crop);
            box = {std::max(c.llx, media.llx), std::max(c.lly, media.lly),
                   std::min(c.urx, media.urx), std::min(c.ury, media.ury)};
        }
    }
    // Also catches a crop box outside the media box: a crop from x 700 to 800 on a page 612 wide
    // leaves 700 to 612, a negative width. The negated test rejects NaN as well.
    if (!(box.Width() > 0) || !(box.Height() > 0)) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " has no area");
    }
    form.getDict().replaceKey("/BBox", BoxArray(box));
    return {document.Pdf().makeIndirectObject(form), box, PageRotationOf(page.getObjectHandle())};
}

bool DrawForm(PdfEditDocument& document,
              int pageNumber,
              const CapturedPage& capture,
              const PdfRect& target,
              const DrawingState& state) {
    const auto matrix = StretchMatrix(capture.box, capture.rotation, target);
    if (!matrix) {
        return false;
    }
    // Here the capture is nested in a second form that carries the opacity. /Fm1 is a name in that
    // form's own resources, so it cannot clash with names on the page.
    if (state.opacity < 1.0 || state.underlay) {
        PlaceDrawing(document, pageNumber, "q " + MatrixOperator(*matrix) + " /Fm1 Do Q\n",
                     {{"/XObject", "/Fm1", capture.form}}, state);
        return true;
    }
    const std::string name = AddPageResource(document, pageNumber, "/XObject", "Fm", capture.form);
    std::string content = "q ";
    for (double value : *matrix) {
        content += PdfNumber(value);
        content += ' ';
    }
    content += "cm " + name + " Do Q\n";
    AppendPageContent(document, pageNumber, content);
    return true;
}

} // namespace Vantrel::Platform::PdfEdit
