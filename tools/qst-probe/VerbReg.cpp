#include "tools/qst-probe/ProbeVerb.h"

namespace Vantrel::Probe {

int RunRegVerb(std::span<const std::string> /*args*/) {
    throw std::runtime_error("not available in this build");
}

} // namespace Vantrel::Probe
