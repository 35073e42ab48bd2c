/*
 * Picks the writer for a conversion in two steps: find the output's extension among the raw
 * arguments, then look it up. The lookup compares exactly, so it relies on the lower case that the
 * first step produces.
 */
#include "tools/qst-probe/ConvertTarget.h"

#include "writers/sheet/ImageExportSettings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

namespace Vantrel::Probe {

namespace {

// An option missing from this list is taken to have a value, so a new flag left out would swallow
// the argument after it.
constexpr std::array<std::string_view, 5> kFlags = {
    "--multipage", "--zero-width-lines", "--merge-segments", "--excel-special", "--sheet-per-page"};

constexpr std::array<std::pair<std::string_view, ConvertTarget>, 14> kTargets = {{
    {".html", ConvertTarget::HtmlOrImage},
    {".htm", ConvertTarget::HtmlOrImage},
    {".odp", ConvertTarget::Presentation},
    {".dxf", ConvertTarget::LayoutDocument},
    {".dwg", ConvertTarget::LayoutDocument},
    {".odt", ConvertTarget::LayoutDocument},
    {".pptx", ConvertTarget::LayoutDocument},
    {".odg", ConvertTarget::LayoutDocument},
    {".xls", ConvertTarget::Spreadsheet},
    {".ods", ConvertTarget::Spreadsheet},
    {".xlsx", ConvertTarget::Spreadsheet},
    {".rtf", ConvertTarget::Word},
    {".doc", ConvertTarget::Word},
    {".docx", ConvertTarget::Word},
}};

// Changes only A to Z, whatever the locale; other bytes stay as they are.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

} // namespace

std::string ConvertTargetExtension(std::span<const std::string> args) {
    std::size_t positional = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.starts_with("--")) {
            if (std::find(kFlags.begin(), kFlags.end(), arg) == kFlags.end()) {
                ++i; // the option's value
            }
            continue;
        }
        // With "--pages a.rtf in.pdf out.odg", a.rtf is skipped as a value, in.pdf counts as 1 and
        // out.odg as 2, giving ".odg".
        if (++positional == 2) {
            return LowerAscii(std::filesystem::path(arg).extension().string());
        }
    }
    return {};
}

ConvertTarget ConvertTargetFor(std::string_view extension) {
    for (const auto& [name, target] : kTargets) {
        if (name == extension) {
            return target;
        }
    }
    // Image extensions are not in the table; the image export itself decides which ones it can
    // write.
    return QST::ImageOutputTypeFor(extension) ? ConvertTarget::HtmlOrImage : ConvertTarget::None;
}

} // namespace Vantrel::Probe
