/*
 * Prints the shapes that drawing a page for conversion leaves on its page object. The verb draws
 * the page with vector path recording switched on, then fetches the page and appends its rules,
 * its paths and its opaque regions to one string. Drawing has to come first, because the printing
 * code only reads what the page already holds. The text goes to standard output in one piece at
 * the end, so an exception on the way leaves no partial listing.
 */
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_OpaqueRegion.h"
#include "convert/model/S_PathRecord.h"
#include "convert/model/ScopedSwitch.h"
#include "tools/qst-probe/ProbeFixed2.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace Vantrel::Probe {
namespace {

// Puts a space before each number, so a call can follow the kind word directly and leaves no
// trailing space.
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
    // The counts are kept on the page, apart from the tables, so they are clamped to 0..kMaxRules
    // to keep the loops inside the arrays.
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
    // The order of these calls is the order of the output, which the tests compare line by line:
    // long before short, horizontal before vertical.
    horizontal("hrule", tables->hRules, page.hRuleCount);
    horizontal("shorthrule", tables->shortHRules, page.shortHRuleCount);
    vertical("vrule", tables->vRules, page.vRuleCount);
    vertical("shortvrule", tables->shortVRules, page.shortVRuleCount);
}

// One line per recorded path: a stroked segment ("segment", 2 points) or a filled figure
// ("figure" and the number of its point records), with its box.
void AppendPaths(std::string& out, const QST::C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    for (const auto& entry : page.paths) {
        const auto* record = dynamic_cast<const QST::S_PathRecord*>(entry.get());
        if (record == nullptr) {
            continue;
        }
        // A segment keeps its end points as drawn, so min and max turn them into a box: a side
        // from (200, 692) to (150, 592) prints as 150 592 200 692. Records of other kinds than
        // these two print nothing.
        if (record->kind == QST::S_PathRecord::kSegment) {
            out += "path segment 2";
            AppendNumbers(out, {static_cast<double>(std::min(record->x1, record->x2)),
                                static_cast<double>(std::min(record->y1, record->y2)),
                                static_cast<double>(std::max(record->x1, record->x2)),
                                static_cast<double>(std::max(record->y1, record->y2))});
            out += '\n';
        } else if (record->kind == QST::S_PathRecord::kFigureHeader) {
            out += "path figure " + std::to_string(record->countOrColour);
            AppendNumbers(out, {static_cast<double>(record->x1), static_cast<double>(record->y1),
                                static_cast<double>(record->x2), static_cast<double>(record->y2)});
            out += '\n';
        }
    }
}

} // namespace

// `shapes FILE PAGE`: what drawing the page for conversion captured, one shape a line, in
// page units from the top-left corner: the rules of the four tables (horizontal with their
// stamps), the vector paths as a writer that reproduces them has them recorded, then the
// opaque regions in drawing order.
int RunShapesVerb(std::span<const std::string> args) {
    if (args.size() != 2) {
        throw UsageError("expected FILE PAGE");
    }
    const std::int32_t pageNumber = ParsePageNumber(args[1]);
    ProbeTextDocument probe(args[0]);
    {
        // The switch is global, so the block limits it to this one drawing. The items returned are
        // dropped; the call is made for what it records on the page.
        const QST::ScopedSwitch<bool> recording(QST::g_bRecordVectorPaths, true);
        (void)probe.DrawnItems(pageNumber);
    }
    const auto* page = probe.Document().GetPage(pageNumber, 0);
    // Without a page object there is nothing to list, which counts as success with empty output.
    if (page == nullptr) {
        return kExitOk;
    }
    std::string out;
    AppendRules(out, *page);
    AppendPaths(out, *page);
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
