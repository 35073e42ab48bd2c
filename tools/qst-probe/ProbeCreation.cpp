/*
 * Brings the creation library to a usable state: it is initialised, an instance is made and handed
 * to a smart pointer, and then the user's stored options are loaded. A step reports through a
 * KRD::CError whose code 0 means success, and the first failure ends the sequence. CreationFailed
 * turns such a record into the stderr line and the exit code.
 */
#include "tools/qst-probe/ProbeCreation.h"

#include "common/CWinRegKey.h"
#include "frontend/options/COptions.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <cstdio>
#include <iostream>

namespace Vantrel::Probe {

namespace {

void PrintLogLine(const char16_t* line) {
    std::fprintf(stderr, "%s\n", Platform::Utf16ToUtf8(line).c_str());
}

} // namespace

void OptionsDeleter::operator()(KRD::IOptions* options) const {
    (void)ZV_KRD2_DeleteOptionsInstance(options);
}

void InstanceDeleter::operator()(KRD::IZAROdadazo* instance) const {
    (void)ZV_KRD2_DeleteInstance(instance);
}

int CreationFailed(const KRD::CError& error) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " (code %d, EEC 0x%08x, SEC 0x%08x)",
                  static_cast<int>(error.code), error.EEC, error.SEC);
    std::cerr << "error: " << Platform::Utf16ToUtf8(KRD::GetErrorText(error)) << numbers << "\n";
    return kExitFailed;
}

KRD::CError LoadStoredOptions(OptionsPointer& options) {
    KRD::IOptions* raw = nullptr;
    if (KRD::CError error = ZV_KRD2_CreateOptionsInstance(&raw); error.code != 0) {
        return error;
    }
    options.reset(raw);
    Common::CWinRegKey key;
    // A key that cannot be opened is no failure: the new options stay as they were made and
    // success is returned.
    if (key.Open(Platform::HKEY_CURRENT_USER, std::u16string(TRN::kOptionsKeyPath),
                 Platform::KEY_READ)) {
        (void)options->Load(key.GetHandle()); // nothing stored keeps the defaults
    }
    return {};
}

KRD::CError StartCreationLibrary(InstancePointer& instance) {
    // Set before initialisation so that messages from that step can already reach stderr.
    ZV_KRD2_SetLogFunc(PrintLogLine, 1);
    if (KRD::CError error = ZV_KRD2_InitLibrary(nullptr, nullptr); error.code != 0) {
        return error;
    }
    KRD::IZAROdadazo* raw = nullptr;
    if (KRD::CError error = ZV_KRD2_CreateInstance(&raw); error.code != 0) {
        return error;
    }
    instance.reset(raw);
    return {};
}

KRD::CError StartWithStoredOptions(InstancePointer& instance, OptionsPointer& options) {
    if (const KRD::CError error = StartCreationLibrary(instance); error.code != 0) {
        return error;
    }
    // When this fails the instance has already been handed over, and the caller's pointer still
    // releases it.
    return LoadStoredOptions(options);
}

} // namespace Vantrel::Probe
