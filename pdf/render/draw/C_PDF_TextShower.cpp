#include "pdf/render/draw/C_PDF_TextShower.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/DrawGlyph.h"
#include "pdf/render/draw/GlyphOutline.h"
#include "pdf/render/fonts/FontGlyphs.h"
#include "pdf/render/fonts/FontUnicode.h"
#include "platform/gfx/GraphicsStateGuard.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {
namespace {

using Platform::Gfx::Matrix;
using Platform::Gfx::PointF;

// Glyphs are rasterised at no more than this many pixels per em and scaled up beyond it: a
// hostile size must not make each cached coverage image as large as the page. 512 pixels per
// em is 245-point text at 150 dpi.
constexpr double kMaxPixelsPerEm = 512.0;

PdfMatrix3 CtmOf(const S_PDF_GraphicsState& state) {
    PdfMatrix3 m{};
    std::copy(state.ctm.begin(), state.ctm.end(), m.begin());
    return m;
}

PointF Apply(const PdfMatrix3& m, double x, double y) {
    return {static_cast<float>(x * m[0] + y * m[3] + m[6]),
            static_cast<float>(x * m[1] + y * m[4] + m[7])};
}

// A length in device units in page units. Conversion draws one page unit per device unit,
// and v / 1 is v to the bit: the divisions are left out of every glyph's record then.
double InPageUnits(double v, double unitsPerPageUnit) {
    return unitsPerPageUnit == 1.0 ? v : v / unitsPerPageUnit;
}

bool IsSpace(std::u16string_view text) {
    return text.size() == 1 && (text[0] == u' ' || text[0] == u'\u00A0');
}

} // namespace

std::vector<S_TextElement> TextElementsOf(const S_PDF_Object* array) {
    std::vector<S_TextElement> elements;
    if (array == nullptr || !array->Is(PdfType::Array)) {
        return elements;
    }
    for (const S_PDF_Object* e = array->firstChild.get();
         e != nullptr && elements.size() < kMaxTextElements; e = e->next.get()) {
        if (e->Is(PdfType::String)) {
            elements.push_back({e->Payload(), 0, true});
        } else if (e->Is(PdfType::Number)) {
            elements.push_back({{}, e->GetNumber(), false});
        }
    }
    return elements;
}

void C_PDF_TextShower::Show(std::span<const S_TextElement> elements) {
    S_Run run;
    if (!PrepareRun(run, elements)) {
        return;
    }
    Platform::Gfx::GraphicsStateGuard restore(*draw.graphics);
    const double th = draw.state->horizontalScaling;
    const double fs = draw.state->fontSize;
    std::size_t i = 0;
    double leading = 0;
    for (; i < elements.size() && !elements[i].isString; ++i) {
        leading += elements[i].adjustment;
    }
    if (i > 0) {
        MoveByAdjustment(run, leading, fs, th);
    }
    while (i < elements.size()) {
        const std::span<const std::uint8_t> bytes = elements[i].bytes;
        std::size_t next = i + 1;
        double following = 0;
        for (; next < elements.size() && !elements[next].isString; ++next) {
            following += elements[next].adjustment;
        }
        if (!ShowString(run, bytes, following)) {
            // Nothing took the numbers: each moves on its own, with its character spacing.
            for (std::size_t k = i + 1; k < next; ++k) {
                MoveByAdjustment(run, elements[k].adjustment, fs, th);
            }
        }
        i = next;
    }
}

bool C_PDF_TextShower::PrepareRun(S_Run& run, std::span<const S_TextElement> elements) {
    S_PDF_GraphicsState& state = *draw.state;
    run.font = state.font;
    if (run.font == nullptr || draw.graphics == nullptr) {
        return false;
    }
    PdfMatrix3 m = CtmOf(state);
    ConcatMatrix3x3(text.textMatrix, m);
    const double d = state.fontSize < 0 ? -m[4] : m[4];
    const bool apart = g_bRotatedTextApart != 0;
    run.orientation = TextRunOrientation(m[0], m[1], m[3], d, apart);
    if (!apart || UprightOnItsPage(run.orientation.angle)) {
        run.orientation.rotated = false;
    }
    run.scale = std::sqrt(std::abs(m[4] * m[0] - m[1] * m[3]));
    const double ppem =
        std::abs(state.fontSize) * run.scale * std::max(state.horizontalScaling, 1.0);
    run.pixelsPerEm = std::min(ppem, kMaxPixelsPerEm);
    // The face gets the character size that gives the device's pixels per em at the drawing's
    // glyph resolution, so the cache key names what was rendered.
    const double glyphResolution = draw.View().glyphResolution;
    const std::int32_t resolution =
        glyphResolution >= 1 ? static_cast<std::int32_t>(std::min(glyphResolution, 9600.0)) : 72;
    SetFontSize(run.pixelsPerEm * 72.0 / resolution, state.fillColour, *run.font, resolution);

    if (apart && draw.View().modeFlag1 != 0) {
        if (!run.orientation.rotated) {
            return false;
        }
        g_bPageHasTextPicture = 1;
    }
    const bool controlFirst = !elements.empty() && elements[0].isString &&
                              elements[0].bytes.size() == 1 && elements[0].bytes[0] < 0x20;
    run.special = run.orientation.rotated || (run.orientation.angle > 0 && controlFirst);
    if (draw.View().modeFlag1 != 0) {
        if (!run.special) {
            return false;
        }
        draw.specialText = 1;
        g_bPageHasTextPicture = 1;
    }
    run.clip = PageClip();
    return true;
}

bool C_PDF_TextShower::UprightOnItsPage(std::int32_t angle) const {
    // A page that /Rotate turns shows its upright text turned the other way; that text is the
    // page's running text, not text set apart, and becomes turned text items.
    const std::int32_t pageTurn =
        draw.pageObject != nullptr ? QuarterTurn(draw.pageObject->rotation) : 0;
    return pageTurn != 0 && angle == (360 - pageTurn) % 360;
}

S_PageBox C_PDF_TextShower::PageClip() const {
    Platform::Gfx::RectF bounds;
    draw.graphics->SetTransform(draw.state->CtmMatrix());
    if (draw.graphics->GetClipBounds(bounds) != Platform::Gfx::Status::Ok) {
        return {};
    }
    const PdfMatrix3 ctm = CtmOf(*draw.state);
    const double o = draw.resolutionFactor * draw.itemScale;
    const std::array<PointF, 4> corners{
        Apply(ctm, bounds.x, bounds.y), Apply(ctm, bounds.x + bounds.width, bounds.y),
        Apply(ctm, bounds.x, bounds.y + bounds.height),
        Apply(ctm, bounds.x + bounds.width, bounds.y + bounds.height)};
    S_PageBox box{corners[0].x / o, corners[0].y / o, corners[0].x / o, corners[0].y / o};
    for (const PointF& p : corners) {
        box.left = std::min(box.left, p.x / o);
        box.right = std::max(box.right, p.x / o);
        box.top = std::min(box.top, p.y / o);
        box.bottom = std::max(box.bottom, p.y / o);
    }
    return box;
}

std::size_t C_PDF_TextShower::CodeLength(const S_Run& run,
                                         std::span<const std::uint8_t> rest) const {
    switch (run.font->kind) {
    case FontKind::None:
        return 0;
    case FontKind::Type0:
        return run.font->encodingCMap ? run.font->encodingCMap->CodeLength(rest) : 0;
    default:
        return 1;
    }
}

C_PDF_TextShower::S_GlyphState C_PDF_TextShower::GlyphStateOf(const S_Run& run) const {
    const S_PDF_GraphicsState& state = *draw.state;
    S_GlyphState glyph;
    glyph.fontSize = state.fontSize;
    glyph.horizontalScaling = state.horizontalScaling;
    glyph.charSpacing = state.charSpacing;
    glyph.wordSpacing = state.wordSpacing;
    glyph.rise = state.rise;
    glyph.ctm = CtmOf(state);
    glyph.renderMode = state.renderMode;
    // Mode 7 only adds to the clip, which text does not do here: it paints nothing either.
    glyph.drawMode = state.renderMode == 7 ? 3 : state.renderMode;
    // Only painting and Type 3 glyph procedures draw through the glyph's transform; the glyph
    // records are placed from the glyph matrix, and Show restores the transform at its end.
    glyph.transforms = draw.graphics->Paints() || run.font->kind == FontKind::Type3;
    glyph.counts = state.renderMode != 3 && draw.pageObject != nullptr && draw.measuring != 0;
    glyph.unitsPerPageUnit = draw.resolutionFactor * draw.itemScale;
    glyph.records = state.renderMode != 3 && !run.special && draw.inType3Glyph == 0 &&
                    draw.glyphs != nullptr && draw.pageContent != nullptr &&
                    draw.pageContent->filled == 0 && glyph.unitsPerPageUnit > 0;
    glyph.heightInPage = InPageUnits(run.scale * std::abs(state.fontSize), glyph.unitsPerPageUnit);
    return glyph;
}

bool C_PDF_TextShower::ShowString(const S_Run& run,
                                  std::span<const std::uint8_t> bytes,
                                  double following) {
    S_GlyphState glyph = GlyphStateOf(run);
    bool tookFollowing = false;
    std::u16string scratch;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::span<const std::uint8_t> rest = bytes.subspan(at);
        std::size_t length = std::min(CodeLength(run, rest), rest.size());
        if (length == 0) {
            ++at;
            tookFollowing = false;
            continue;
        }
        const std::span<const std::uint8_t> code = rest.first(length);
        // A width taken from the face needs the glyph that painting loads, so it is asked for
        // after painting; only vertical writing (CID widths) needs it before, to centre.
        double w = run.font->vertical ? GetGlyphWidth(length, code, *run.font) : 0.0;
        PaintCode(run, glyph, code, w);
        if (run.font->kind == FontKind::Type3) {
            // The glyph's procedure may have changed the state.
            glyph = GlyphStateOf(run);
        }
        if (!run.font->vertical) {
            w = GetGlyphWidth(length, code, *run.font);
        }
        std::u16string_view unicode = ShownUnicode(*run.font, code, length, false, scratch);
        if (draw.actualTextActive != 0) {
            unicode = TakeActualText(unicode, scratch);
        }
        const double spacing = IsSpace(unicode) ? glyph.wordSpacing : 0.0;
        at += code.size();
        const double t = at >= bytes.size() ? following : 0.0;
        tookFollowing = at >= bytes.size();
        if (glyph.records && !unicode.empty()) {
            Record(run, glyph, unicode, w, spacing);
        }
        if (run.font->vertical) {
            MoveTextVertically((run.font->verticalAdvance - t) * 0.001 * glyph.fontSize +
                               glyph.charSpacing + spacing);
            continue;
        }
        MoveText(((w - t * 0.001) * glyph.fontSize + glyph.charSpacing + spacing) *
                 glyph.horizontalScaling);
    }
    return tookFollowing;
}

void C_PDF_TextShower::PaintCode(const S_Run& run,
                                 const S_GlyphState& glyph,
                                 std::span<const std::uint8_t> code,
                                 double width) {
    const PdfMatrix3& tm = text.textMatrix;
    const double fs = glyph.fontSize;
    const double th = glyph.horizontalScaling;
    // Vertical writing hangs the glyph from the current point: its own origin lies half its
    // width to the left and verticalOriginY below (text space).
    text.glyphMatrix = {fs * th * tm[0],
                        fs * th * tm[1],
                        0,
                        fs * tm[3],
                        fs * tm[4],
                        0,
                        tm[3] * glyph.rise + tm[6],
                        tm[4] * glyph.rise + tm[7],
                        1};
    if (run.font->vertical) {
        const double dx = -0.5 * width * fs * th;
        const double dy = glyph.rise - run.font->verticalOriginY * 0.001 * fs;
        text.glyphMatrix[6] = tm[0] * dx + tm[3] * dy + tm[6];
        text.glyphMatrix[7] = tm[1] * dx + tm[4] * dy + tm[7];
    }
    if (glyph.transforms) {
        const PdfMatrix3& g = text.glyphMatrix;
        draw.graphics->SetTransform(draw.state->CtmMatrix());
        draw.graphics->MultiplyTransform(
            Matrix(static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[3]),
                   static_cast<float>(g[4]), static_cast<float>(g[6]), static_cast<float>(g[7])));
    }
    if (glyph.counts) {
        CountOrientation(run);
    }
    if (run.font->kind == FontKind::Type3) {
        if (text.type3Glyphs) {
            text.type3Glyphs(*run.font, code[0]);
        }
        return;
    }
    // The font manager is asked for the library only once a glyph is drawn: it is made on
    // first use.
    if (draw.globalResources == nullptr) {
        return;
    }
    S_FreeTypeLibrary& library = draw.globalResources->Fonts().FreeType();
    if (PaintsWithPattern(glyph.drawMode)) {
        MeasureGlyph(library, *run.font, code, code.size());
        if (auto outline = GlyphOutline(library, *run.font, code, code.size(), run.pixelsPerEm)) {
            // Patterns fill paths of user space (the pattern fill sets its clip under the
            // CTM), so the outline leaves glyph space through the glyph matrix.
            const PdfMatrix3& g = text.glyphMatrix;
            outline->Transform(Matrix(static_cast<float>(g[0]), static_cast<float>(g[1]),
                                      static_cast<float>(g[3]), static_cast<float>(g[4]),
                                      static_cast<float>(g[6]), static_cast<float>(g[7])));
            Platform::Gfx::Graphics& graphics = *draw.graphics;
            const Matrix glyphToDevice = graphics.GetTransform();
            graphics.SetTransform(draw.state->CtmMatrix());
            draw.patterns.FillPath(*outline);
            graphics.SetTransform(glyphToDevice);
        }
        return;
    }
    DrawGlyph(library, *draw.graphics, *run.font, code, code.size(), glyph.drawMode,
              run.pixelsPerEm, &draw.state->imageAttributes);
}

bool C_PDF_TextShower::PaintsWithPattern(std::int32_t drawMode) const {
    // Modes 0, 2, 4 and 6 fill the glyphs; the others only stroke or clip them.
    const bool fills = drawMode >= 0 && drawMode <= 6 && drawMode % 2 == 0;
    return fills && draw.state->fillPattern != nullptr && draw.patternsSwitch != 0 &&
           draw.graphics->Paints();
}

void C_PDF_TextShower::CountOrientation(const S_Run& run) {
    auto* page = draw.pageObject;
    switch (run.orientation.angle) {
    case 0:
        ++page->uprightGlyphs;
        return;
    case 90:
        ++page->glyphs90;
        break;
    case 180:
        ++page->glyphs180;
        break;
    case 270:
        ++page->glyphs270;
        break;
    default:
        break;
    }
    ++page->notUprightGlyphs;
}

std::u16string_view C_PDF_TextShower::TakeActualText(std::u16string_view unicode,
                                                     std::u16string& scratch) {
    std::u16string& replacement = draw.actualText;
    if (!unicode.empty()) {
        const std::size_t take = std::min(unicode.size(), replacement.size());
        scratch.assign(replacement, 0, take);
        replacement.erase(0, take);
        return scratch;
    }
    if (replacement.empty()) {
        return unicode;
    }
    scratch.assign(1, replacement.front());
    replacement.erase(0, 1);
    return scratch;
}

void C_PDF_TextShower::Record(const S_Run& run,
                              const S_GlyphState& glyph,
                              std::u16string_view unicode,
                              double width,
                              double spacing) {
    const double o = glyph.unitsPerPageUnit;
    const PointF origin = Apply(glyph.ctm, text.glyphMatrix[6], text.glyphMatrix[7]);
    const double advance = (spacing + width * glyph.fontSize) * glyph.horizontalScaling * run.scale;
    const double height =
        run.font->kind == FontKind::Type3 ? InPageUnits(std::abs(advance), o) : glyph.heightInPage;
    const S_ShownCode shown{unicode,
                            InPageUnits(origin.x, o),
                            InPageUnits(origin.y, o),
                            InPageUnits(std::abs(advance), o),
                            height,
                            run.orientation.angle,
                            run.font->colour};
    RecordShownGlyphs(*draw.glyphs, draw.opStamp, run.font, shown, run.clip);
}

void C_PDF_TextShower::MoveText(double tx) {
    TranslateMatrix3x3(tx, 0, text.textMatrix);
}

void C_PDF_TextShower::MoveByAdjustment(const S_Run& run, double adjustment, double fs, double th) {
    if (run.font->vertical) {
        MoveTextVertically(-adjustment * 0.001 * fs + draw.state->charSpacing);
        return;
    }
    MoveText((-adjustment * 0.001 * fs + draw.state->charSpacing) * th);
}

void C_PDF_TextShower::MoveTextVertically(double ty) {
    TranslateMatrix3x3(0, ty, text.textMatrix);
}

} // namespace Vantrel::QST
