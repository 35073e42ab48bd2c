#include "pdf/reader/C_PDF_Outlines.h"
#include "tools/qst-probe/ProbeNavigation.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>

namespace Vantrel::Probe {

// One line per outline item in document order, indented two spaces per level: the title and,
// when the item leads somewhere, " -> " and its target (see TargetText).
int RunOutlineVerb(std::span<const std::string> args) {
    std::vector<std::string> positional;
    const auto document = OpenNavigationDocument(args, 1, positional);
    for (const auto& item : document->Outlines()->Items()) {
        const std::string target =
            TargetText(item->destination, item->action ? &*item->action : nullptr, *document);
        std::cout << std::string(static_cast<std::size_t>(item->depth) * 2, ' ')
                  << LineText(item->title) << (target.empty() ? "" : " -> " + target) << '\n';
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
