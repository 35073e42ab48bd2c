/*
 * Walks the arguments once from left to right, trying the built-in options first, then the
 * caller's reader, then the two positional slots. Whoever takes a value leaves the shared index on
 * it, and the loop's own increment steps past it.
 */
#include "tools/qst-probe/ProbeFileOutArgs.h"

#include "tools/qst-probe/ProbeOcr.h"
#include "tools/qst-probe/ProbeVerb.h"

namespace Vantrel::Probe {

S_FileOutArgs ParseFileOutArgs(std::span<const std::string> args, const OptionReader& option) {
    S_FileOutArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A repeated --pages, or one without a value, falls through to the later branches and is
        // reported as unexpected unless the caller's reader takes it.
        if (arg == "--pages" && i + 1 < args.size() && !parsed.pages) {
            parsed.pages = args[++i];
        } else if (arg == "--password") {
            if (i + 1 >= args.size()) {
                throw UsageError("--password needs a value");
            }
            parsed.password = args[++i];
        } else if (ReadOcrOption(args, i, parsed.ocrMode)) {
            continue;
        } else if (arg.starts_with("--") && option && option(args, i)) {
            continue;
        } else if (!arg.starts_with("--") && parsed.file.empty()) {
            parsed.file = arg;
        } else if (!arg.starts_with("--") && parsed.out.empty()) {
            parsed.out = arg;
        } else {
            throw UsageError("unexpected argument '" + arg + "'");
        }
    }
    if (parsed.file.empty() || parsed.out.empty()) {
        throw UsageError("expected FILE and OUT");
    }
    return parsed;
}

} // namespace Vantrel::Probe
