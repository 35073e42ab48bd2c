#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>

namespace Vantrel::Probe {

// Prints object NUM GEN as a tree; a missing object prints as null.
int RunObjVerb(std::span<const std::string> args) {
    const ReaderArgs parsed = ParseReaderArgs(args, 3);
    const std::int32_t number = ParseObjectNumber(parsed.positional[1]);
    const std::int32_t generation = ParseObjectNumber(parsed.positional[2]);
    auto reader = OpenReader(parsed.positional[0], parsed.password);
    const auto object = reader->Resolver().FetchObject(number, generation);
    PrintObject(std::cout, *object);
    std::cout << '\n';
    return kExitOk;
}

} // namespace Vantrel::Probe
