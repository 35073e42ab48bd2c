/*
 * Turns a character code of a Type 3 font into drawing operators and runs them on the page. Draw
 * finds the code's glyph name, gets the parsed procedure through Glyph, checks it against the
 * page's budget and hands it to the draw object with the transform and resources to use. Glyph
 * keeps what Parse makes in a store owned by the font, so the cache lasts as long as the font
 * keeps it, while the operator count and warning flag belong to the drawer. BeginPage has to run
 * before each page's text, or the count carries on from the page before.
 */
#include "pdf/render/draw/C_PDF_Type3GlyphDrawer.h"

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/PdfOpcodeTable.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <cmath>

namespace Vantrel::QST {
namespace {

// The glyph name of a code: the Differences name, else the base encoding's.
std::string GlyphName(const S_FixedPosSize_Font& font, std::uint8_t code) {
    // An empty Differences entry falls through to the base name, and a null base name gives an
    // empty string, which Draw takes as nothing to show.
    if (!font.differenceNames[code].empty()) {
        return font.differenceNames[code];
    }
    return font.baseNames[code] != nullptr ? std::string(font.baseNames[code]) : std::string();
}

// The explicit finite test is needed for NaN, since NaN > 1e9 is false. The bound also keeps each
// element within float range for the casts in Draw.
bool IsFiniteMatrix(const std::array<double, 6>& m) {
    for (const double v : m) {
        if (!std::isfinite(v) || std::abs(v) > 1e9) {
            return false;
        }
    }
    return true;
}

// The operator that sets the glyph's width comes first in a well-made procedure; d1 makes the
// glyph uncoloured.
bool BeginsUncoloured(const std::vector<S_PDF_Operator>& operators) {
    // Operators ahead of the width operator are passed over, and the first d0 or d1 decides. With
    // neither, the glyph counts as coloured.
    for (const S_PDF_Operator& op : operators) {
        if (op.opcode == Opcode::kSetGlyphWidthAndBox) {
            return true;
        }
        if (op.opcode == Opcode::kSetGlyphWidth) {
            return false;
        }
    }
    return false;
}

} // namespace

void C_PDF_Type3GlyphDrawer::BeginPage() {
    operatorsRun = 0;
    budgetWarned = false;
}

void C_PDF_Type3GlyphDrawer::Draw(S_FixedPosSize_Font& font, std::uint8_t code) {
    if (draw.inType3Glyph != 0 || draw.graphics == nullptr || draw.state == nullptr ||
        draw.pdfDocument.Reader() == nullptr || !IsFiniteMatrix(font.fontMatrix)) {
        return;
    }
    const std::string name = GlyphName(font, code);
    if (name.empty()) {
        return;
    }
    const std::shared_ptr<const S_PDF_Type3_Glyph> glyph = Glyph(font, name);
    if (!glyph || glyph->operators.empty()) {
        return;
    }
    const auto count = static_cast<std::int64_t>(glyph->operators.size());
    // The whole glyph is weighed before it runs, so none stops halfway. With a limit of 5 and
    // glyphs of 3 operators, the first runs (3) and the second is refused (6 > 5), adding nothing
    // to the count.
    if (operatorsRun + count > draw.pdfDocument.Limits().maxType3OperatorsPerPage) {
        if (!budgetWarned) {
            budgetWarned = true;
            draw.pdfDocument.Resolver().Warnings().Add(
                "the Type 3 glyphs of page " + std::to_string(draw.lastPageDrawn) +
                " run more operators than allowed; the rest are not drawn");
        }
        return;
    }
    operatorsRun += count;
    const auto& m = font.fontMatrix;
    Platform::Gfx::Matrix world = draw.graphics->GetTransform();
    // Glyph coordinates pass through the font matrix first: with 0.001 scaling, 700 becomes 0.7,
    // then 14 at font size 20.
    world.Multiply(Platform::Gfx::Matrix(static_cast<float>(m[0]), static_cast<float>(m[1]),
                                         static_cast<float>(m[2]), static_cast<float>(m[3]),
                                         static_cast<float>(m[4]), static_cast<float>(m[5])));
    C_PDF_Resources* resources =
        font.type3Resources ? font.type3Resources.get() : draw.currentResources;
    draw.RunGlyphProcedure(glyph->operators, resources, world, glyph->uncoloured);
}

std::shared_ptr<const S_PDF_Type3_Glyph> C_PDF_Type3GlyphDrawer::Glyph(S_FixedPosSize_Font& font,
                                                                       const std::string& name) {
    // The cast gives null both for an empty slot and for a store of another type; either way a new
    // store takes the slot.
    auto* store = dynamic_cast<S_PDF_Type3_Glyphs*>(font.type3Glyphs.get());
    if (store == nullptr) {
        auto made = std::make_unique<S_PDF_Type3_Glyphs>();
        store = made.get();
        font.type3Glyphs = std::move(made);
    }
    if (const auto found = store->glyphs.find(name); found != store->glyphs.end()) {
        return found->second;
    }
    std::shared_ptr<const S_PDF_Type3_Glyph> glyph = Parse(font, name);
    // Failed parses are stored too, as glyphs without operators, so a damaged or missing procedure
    // is not resolved and decoded again for each code shown.
    store->glyphs.emplace(name, glyph);
    return glyph;
}

std::shared_ptr<const S_PDF_Type3_Glyph> C_PDF_Type3GlyphDrawer::Parse(S_FixedPosSize_Font& font,
                                                                       const std::string& name) {
    auto glyph = std::make_shared<S_PDF_Type3_Glyph>();
    if (font.fontDictionary == nullptr) {
        return glyph;
    }
    C_PDF_ObjectResolver& resolver = draw.pdfDocument.Resolver();
    const std::unique_ptr<S_PDF_Object> procs =
        resolver.Resolve(font.fontDictionary->Lookup("CharProcs"));
    if (!procs->Is(PdfType::Dictionary)) {
        return glyph;
    }
    const std::unique_ptr<S_PDF_Object> stream = resolver.Resolve(procs->Lookup(name));
    if (!stream->Is(PdfType::Stream)) {
        return glyph;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = resolver.DecodeStream(*stream);
    if (!bytes) {
        return glyph;
    }
    C_PDF_Resources* resources =
        font.type3Resources ? font.type3Resources.get() : draw.currentResources;
    C_PDF_ContentParser parser(draw.pdfDocument.Limits(), &resolver, draw.globalResources,
                               resources, "T3." + std::to_string(font.objectNumber) + "." + name);
    glyph->operators = parser.Parse(*bytes);
    glyph->uncoloured = BeginsUncoloured(glyph->operators);
    return glyph;
}

} // namespace Vantrel::QST
