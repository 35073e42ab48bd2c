#pragma once

#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/render/S_PDF_Operator.h"
#include "pdf/render/shading/C_PDF_Pattern.h"

#include <memory>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Global_Resources;
class C_PDF_ObjectResolver;
class IPDF_ResourceCaches;

// PatternType 1: a cell (its content stream, BBox and resources) repeated every XStep and
// YStep over the area it fills. Coloured cells (PaintType 1) bring their own colours;
// uncoloured ones (PaintType 2) are painted in the colour given with the pattern. The content
// is kept as bytes and parsed into an operator list on each ParseCell. Owns its resources
// (read through the document's caches) and the parsed cell. One thread; throws only bad_alloc.
class C_PDF_TilingPattern final : public C_PDF_Pattern {
  public:
    void SetTypes(std::int32_t paint, std::int32_t tiling) override {
        paintType = paint;
        tilingType = tiling;
    }
    void SetBBox(const S_PDF_Object* box) override;
    void SetStep(double x, double y) override {
        xStep = x;
        yStep = y;
    }
    void SetContent(std::span<const std::uint8_t> bytes) override;
    // The cell's Resources value (unresolved, may be null) read through the caches; `place`
    // names it when it is direct.
    void SetResources(const S_PDF_Object* value,
                      C_PDF_ObjectResolver& resolver,
                      IPDF_ResourceCaches& caches,
                      std::string_view place);

    // Parses the content into `cell` anew (names looked up in the cell's resources).
    void ParseCell(C_PDF_Global_Resources& caches);

    // Gives the parsed cell back once a fill is done.
    void ReleaseCell() { std::vector<S_PDF_Operator>().swap(cell); }
    [[nodiscard]] C_PDF_Resources* Resources() const { return resources.get(); }
    [[nodiscard]] const std::vector<S_PDF_Operator>& Cell() const { return cell; }
    [[nodiscard]] bool Usable() const;

    std::int32_t paintType = 0;
    std::int32_t tilingType = 0;
    std::array<double, 4> bbox{0, 0, 0, 0};
    double xStep = 0;
    double yStep = 0;

  private:
    std::vector<std::uint8_t> content;
    std::vector<S_PDF_Operator> cell;
    std::unique_ptr<C_PDF_Resources> resources;
};

} // namespace Vantrel::QST
