// The form fields' shown values: a conversion draws the normal appearance stream of every shown
// widget over the page's content, so the values typed into a form and the buttons' captions
// become text items like the page's own text.
#include "pdf/reader/C_PDF_AcroForm.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"
#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/reader/WidgetAppearances.h"
#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/C_PDF_XObjectCache.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/draw/C_PDF_Draw.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// The appearance box: the form's BBox carried through its Matrix, as x1, y1, x2, y2.
std::array<double, 4> TransformedBox(const S_PDF_XObject& form) {
    const auto& b = form.bbox;
    const auto& m = form.matrix;
    double x1 = HUGE_VAL;
    double y1 = HUGE_VAL;
    double x2 = -HUGE_VAL;
    double y2 = -HUGE_VAL;
    for (const auto& [x, y] : {std::pair{b[0], b[1]}, std::pair{b[2], b[1]}, std::pair{b[0], b[3]},
                               std::pair{b[2], b[3]}}) {
        const double tx = m[0] * x + m[2] * y + m[4];
        const double ty = m[1] * x + m[3] * y + m[5];
        x1 = std::min(x1, tx);
        y1 = std::min(y1, ty);
        x2 = std::max(x2, tx);
        y2 = std::max(y2, ty);
    }
    return {x1, y1, x2, y2};
}

bool Finite(const std::array<double, 4>& box) {
    return std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

void C_PDF_Draw::DrawWidgetAppearances() {
    auto* page = dynamic_cast<C_PDF_PageTreeNode_or_Page*>(pageObject);
    if (page == nullptr || !page->HasAnnots() || globalResources == nullptr ||
        page->Resources() == nullptr || graphics == nullptr) {
        return;
    }
    const C_PDF_AcroForm* form = pdfDocument.AcroForm();
    const std::vector<S_PDF_WidgetAppearance> widgets =
        ReadWidgetAppearances(*page, pdfDocument.Resolver(), pdfDocument.Limits(), form);
    if (widgets.empty()) {
        return;
    }
    // Made appearances name the fonts of the form's default resources.
    std::unique_ptr<C_PDF_Resources> formResources;
    // The page's content may leave states saved and parameters changed: each appearance
    // starts from the page's own state, as if drawn on an empty page.
    stateStack.Clear();
    for (const S_PDF_WidgetAppearance& widget : widgets) {
        if (widget.stream == nullptr) {
            if (formResources == nullptr) {
                formResources = std::make_unique<C_PDF_Resources>(
                    form != nullptr ? form->Value("DR") : nullptr, pdfDocument.Resolver(),
                    pdfDocument.Caches(), "AcroForm/DR");
            }
            DrawMadeAppearance(widget, *formResources);
            continue;
        }
        const S_PDF_ResourceKey key = S_PDF_ResourceKey::For(widget.stream.get(), {}, {});
        S_PDF_XObject* form =
            globalResources->XObjects().FindOrLoad(key, widget.stream.get(), *page->Resources());
        if (form == nullptr || form->kind != S_PDF_XObject::Kind::Form) {
            continue;
        }
        currentResources = page->Resources();
        path.Reset();
        ResetPageState();
        DrawAppearanceForm(*form, widget.rect);
    }
    ResetPageState();
    currentResources = page->Resources();
}

void C_PDF_Draw::DrawMadeAppearance(const S_PDF_WidgetAppearance& widget,
                                    C_PDF_Resources& resources) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(widget.madeContent.data());
    C_PDF_ContentParser parser(pdfDocument.Limits(), &pdfDocument.Resolver(), globalResources,
                               &resources, "AcroForm/made");
    const std::vector<S_PDF_Operator> operators =
        parser.Parse(std::span<const std::uint8_t>(bytes, widget.madeContent.size()));
    currentResources = &resources;
    path.Reset();
    ResetPageState();
    ConcatMatrix({1.0F, 0.0F, 0.0F, 1.0F, static_cast<float>(widget.rect[0]),
                  static_cast<float>(widget.rect[1])});
    for (const S_PDF_Operator& op : operators) {
        ExecuteOperator(op);
    }
}

void C_PDF_Draw::DrawAppearanceForm(S_PDF_XObject& form, const std::array<double, 4>& rect) {
    const std::array<double, 4> box = TransformedBox(form);
    const double boxWidth = box[2] - box[0];
    const double boxHeight = box[3] - box[1];
    if (!Finite(box) || !(boxWidth > 0.0) || !(boxHeight > 0.0)) {
        return;
    }
    // The box mapped onto the annotation's rectangle; the form's own Matrix follows in RunForm.
    const double sx = (rect[2] - rect[0]) / boxWidth;
    const double sy = (rect[3] - rect[1]) / boxHeight;
    const std::array<double, 6> fit{sx, 0.0, 0.0, sy, rect[0] - box[0] * sx, rect[1] - box[1] * sy};
    if (!std::all_of(fit.begin(), fit.end(), [](double v) { return std::isfinite(v); })) {
        return;
    }
    std::array<float, 6> single{};
    std::transform(fit.begin(), fit.end(), single.begin(),
                   [](double v) { return static_cast<float>(v); });
    ConcatMatrix(single);
    RunForm(form);
}

} // namespace Vantrel::QST
