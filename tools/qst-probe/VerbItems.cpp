#include "convert/model/DetectHyperlink.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/TurnedTextItems.h"
#include "tools/qst-probe/ProbeItemLine.h"
#include "tools/qst-probe/ProbeOcr.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>
#include <optional>
#include <string>

namespace Vantrel::Probe {

namespace {

// The page's text items in drawing order, one line each (ProbeItemLine.h); hidden (`empty`)
// items are left out, but for turned text, which is hidden from the upright flow only. Web
// addresses written in the text become links first, as the writers find them before they write an
// item.
void AppendPageItemLines(std::string& lines, QST::S_FixedPosSize_PageContent* content) {
    if (content == nullptr) {
        return;
    }
    // The item count bounds the walk, so a relinking fault cannot loop for ever.
    std::size_t budget = content->ItemCount();
    for (QST::S_FixedPosSize_TextItem* item = content->items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->empty != 0 && !QST::IsTurnedTextItem(*item)) {
            continue;
        }
        AppendItemLine(lines, *QST::DetectHyperlink(item));
        lines += '\n';
    }
}

} // namespace

// `items FILE PAGE`: the text items of one page; `items --all FILE`: of every page, each page
// after a "page N" line. With --all, a page that cannot be read prints no items. Picture pages
// are read by OCR as the conversion options ask (by default those of a document of such pages).
int RunItemsVerb(std::span<const std::string> args) {
    if (args.size() != 2) {
        throw UsageError("expected FILE PAGE or --all FILE");
    }
    const ProbeOcr ocr(std::nullopt, nullptr);
    // One buffer holds a page's lines and is reused for the next page.
    std::string lines;
    if (args[0] != "--all") {
        const std::int32_t pageNumber = ParsePageNumber(args[1]);
        ProbeTextDocument probe(args[0]);
        probe.ReadItems(pageNumber, [&](QST::S_FixedPosSize_PageContent* content) {
            AppendPageItemLines(lines, content);
        });
        std::cout << lines;
        return kExitOk;
    }
    ProbeTextDocument probe(args[1]);
    for (std::int32_t page = 1; page <= probe.PageCount(); ++page) {
        std::cout << "page " << page << '\n';
        if (!probe.HasPage(page)) {
            continue;
        }
        lines.clear();
        probe.ReadItems(page, [&](QST::S_FixedPosSize_PageContent* content) {
            AppendPageItemLines(lines, content);
        });
        std::cout << lines;
        probe.ReleasePage(page);
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
