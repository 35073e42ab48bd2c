#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// One table of captured rules, indexed like a fixed array of kMaxRules entries but holding only
// the entries written so far: writing an entry grows the table to it, reading one never written
// gives an empty rule. A page of plain text thus costs no table memory.
template <typename Rule> class C_CapturedRuleTable {
  public:
    static constexpr std::int32_t kMaxRules = 1000;

    // The entry at index (below kMaxRules), the table grown to hold it.
    Rule& operator[](std::size_t index) {
        if (index >= rules.size()) {
            rules.resize(index + 1);
        }
        return rules[index];
    }
    const Rule& operator[](std::size_t index) const {
        static const Rule kNone{};
        return index < rules.size() ? rules[index] : kNone;
    }
    // The first count entries (count clamped to 0..kMaxRules), the table grown to hold them.
    std::span<Rule> First(std::int32_t count) {
        const auto used = static_cast<std::size_t>(std::clamp(count, 0, kMaxRules));
        if (used > rules.size()) {
            rules.resize(used);
        }
        return {rules.data(), used};
    }
    // The room of the table: entries 0 .. size() - 1 may be written.
    [[nodiscard]] static constexpr std::size_t size() { return kMaxRules; }

  private:
    std::vector<Rule> rules;
};

// The four rule tables of one page. A page object allocates them only when its page is
// captured, and each grows only as rules are added, so a document of many pages costs nothing
// for pages without rules. Each table has room for kMaxRules; the capture stops adding at that
// count.
struct S_CapturedRuleTables {
    static constexpr std::int32_t kMaxRules = C_CapturedRuleTable<S_CapturedHRule>::kMaxRules;

    C_CapturedRuleTable<S_CapturedHRule> hRules;
    C_CapturedRuleTable<S_CapturedHRule> shortHRules;
    C_CapturedRuleTable<S_CapturedVRule> vRules;
    C_CapturedRuleTable<S_CapturedVRule> shortVRules;
};

} // namespace Vantrel::QST
