#pragma once

#include "platform/process/ChildProcess.h"

#include <string>
#include <sys/types.h>

// The start of a child as RunChild makes it (its own process group, no shell), for the layer's
// own child kinds. Not for callers outside platform/process.
namespace Vantrel::Platform::Process {

// Descriptors that become the child's standard input and output (-1: /dev/null for input, the
// request's output file for output). Standard error always goes to the request's output file.
struct S_ChildPipes {
    int input = -1;
    int output = -1;
};

// The child's process id, or -1 with `error` saying why it could not be started.
[[nodiscard]] pid_t
SpawnChild(const S_ChildRequest& request, const S_ChildPipes& pipes, std::string& error);

} // namespace Vantrel::Platform::Process
