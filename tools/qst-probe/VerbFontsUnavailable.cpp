#include "tools/qst-probe/ProbeVerb.h"

#include <stdexcept>

namespace Vantrel::Probe {

// Built while the page caches still keep their own stand-in font record, which cannot share a
// program with the font manager's records; VerbFonts.cpp replaces this file once they use them.
int RunFontsVerb(std::span<const std::string>) {
    throw std::runtime_error("the fonts verb is not built into this program yet");
}

} // namespace Vantrel::Probe
