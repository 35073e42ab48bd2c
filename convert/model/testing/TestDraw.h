#pragma once

#include "convert/model/C_FixedPosSize_Draw.h"

namespace Vantrel::Testing {

// A draw object for tests of the draw family's shared routines; the source's own operations
// (extraction, page drawing) do nothing.
class TestDraw final : public QST::C_FixedPosSize_Draw {
  public:
    explicit TestDraw(QST::C_FixedPosSize_Document* document = nullptr,
                      QST::C_FixedPosSize_Creator* creator = nullptr,
                      QST::C_FixedPosSize_SelectionManager* selection = nullptr)
        : QST::C_FixedPosSize_Draw(document, creator, selection) {}
    void ExtractSelectedPages(QST::S_Minimal_4_Conversion_Page* /*page*/,
                              std::int32_t /*passThrough*/,
                              bool /*rebuild*/) override {}
    void DrawPage(const QST::S_DrawPageParameters& /*parameters*/) override {}
};

} // namespace Vantrel::Testing
