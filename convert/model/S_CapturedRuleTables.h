#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::QST {

// A horizontal rule captured while a page was drawn, in page units. `stamp` is the drawing stamp
// of a rule drawn as a thin filled bar, -1 for a stroked rule.
struct S_CapturedHRule {
    double x1 = 0;
    double x2 = 0;
    double y = 0;
    std::int32_t stamp = -1;
};

// A vertical rule captured while a page was drawn, in page units.
struct S_CapturedVRule {
    double top = 0;
    double bottom = 0;
    double x = 0;
};

// The four rule tables of one page (about 112 KB). A page object allocates them only when its
// page is captured, so a document of many pages costs nothing before it is drawn. Each table has
// room for kMaxRules; the capture stops adding at that count.
struct S_CapturedRuleTables {
    static constexpr std::int32_t kMaxRules = 1000;

    std::array<S_CapturedHRule, kMaxRules> hRules{};
    std::array<S_CapturedHRule, kMaxRules> shortHRules{};
    std::array<S_CapturedVRule, kMaxRules> vRules{};
    std::array<S_CapturedVRule, kMaxRules> shortVRules{};
};

} // namespace Vantrel::QST
