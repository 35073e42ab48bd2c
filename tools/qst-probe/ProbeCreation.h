#pragma once

#include "common/CError.h"
#include "creator/library/KRD2Exports.h"
#include "frontend/options/IOptions.h"

#include <memory>

// What the probe's creation verbs share: the creation options as the user stored them (their
// defaults where nothing is stored), the library's log on stderr, and the failure line
// "error: TEXT (code N, EEC 0x..., SEC 0x...)" with exit 3.
namespace Vantrel::Probe {

struct OptionsDeleter {
    void operator()(KRD::IOptions* options) const;
};
using OptionsPointer = std::unique_ptr<KRD::IOptions, OptionsDeleter>;

struct InstanceDeleter {
    void operator()(KRD::IZAROdadazo* instance) const;
};
using InstancePointer = std::unique_ptr<KRD::IZAROdadazo, InstanceDeleter>;

// Prints the failure line; kExitFailed.
int CreationFailed(const KRD::CError& error);

// The stored options, or the record of the failure to make them.
[[nodiscard]] KRD::CError LoadStoredOptions(OptionsPointer& options);

// Initialises the library (its log on stderr from level 1) and makes an instance.
[[nodiscard]] KRD::CError StartCreationLibrary(InstancePointer& instance);

// Both: an instance and the stored options; the record of the first step that failed.
[[nodiscard]] KRD::CError StartWithStoredOptions(InstancePointer& instance,
                                                 OptionsPointer& options);

} // namespace Vantrel::Probe
