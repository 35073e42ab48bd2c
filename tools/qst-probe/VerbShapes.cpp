#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_OpaqueRegion.h"
#include "tools/qst-probe/ProbeFixed2.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace Vantrel::Probe {
namespace {

void AppendNumbers(std::string& out, std::initializer_list<double> numbers) {
    for (const double v : numbers) {
        out += ' ';
        AppendFixed2(out, v);
    }
}

void AppendRules(std::string& out, const QST::C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    const QST::S_CapturedRuleTables* tables = page.RuleTables();
    if (tables == nullptr) {
        return;
    }
    const auto used = [](std::int32_t count) {
        return static_cast<std::size_t>(std::clamp(count, 0, QST::S_CapturedRuleTables::kMaxRules));
    };
    const auto horizontal = [&](const char* kind, const auto& rules, std::int32_t count) {
        for (std::size_t i = 0; i < used(count); ++i) {
            out += kind;
            AppendNumbers(out, {rules[i].x1, rules[i].x2, rules[i].y});
            out += ' ' + std::to_string(rules[i].stamp) + '\n';
        }
    };
    const auto vertical = [&](const char* kind, const auto& rules, std::int32_t count) {
        for (std::size_t i = 0; i < used(count); ++i) {
            out += kind;
            AppendNumbers(out, {rules[i].top, rules[i].bottom, rules[i].x});
            out += '\n';
        }
    };
    horizontal("hrule", tables->hRules, page.hRuleCount);
    horizontal("shorthrule", tables->shortHRules, page.shortHRuleCount);
    vertical("vrule", tables->vRules, page.vRuleCount);
    vertical("shortvrule", tables->shortVRules, page.shortVRuleCount);
}

} // namespace

// `shapes FILE PAGE`: what drawing the page for conversion captured, one shape a line, in
// page units from the top-left corner: the rules of the four tables (horizontal with their
// stamps), then the opaque regions in drawing order.
int RunShapesVerb(std::span<const std::string> args) {
    if (args.size() != 2) {
        throw UsageError("expected FILE PAGE");
    }
    const std::int32_t pageNumber = ParsePageNumber(args[1]);
    ProbeTextDocument probe(args[0]);
    (void)probe.DrawnItems(pageNumber);
    const auto* page = probe.Document().GetPage(pageNumber, 0);
    if (page == nullptr) {
        return kExitOk;
    }
    std::string out;
    AppendRules(out, *page);
    for (const auto& record : page->opaqueRegions) {
        if (const auto* region = dynamic_cast<const QST::S_OpaqueRegion*>(record.get())) {
            out += "opaque";
            AppendNumbers(out, {region->left, region->top, region->right, region->bottom});
            out += '\n';
        }
    }
    std::cout << out;
    return kExitOk;
}

} // namespace Vantrel::Probe
