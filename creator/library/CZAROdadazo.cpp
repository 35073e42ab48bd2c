/*
 * Gives a job's operations their shared services: progress, abort checks, temporary files, waiting
 * and failure records. A step that fails calls Fail, which logs and throws, and the Guard around
 * the operation turns the throw into its result. The abort event and the listener are borrowed
 * pointers, so the caller must keep them alive while an operation may use them.
 */
#include "creator/library/CZAROdadazo.h"

#include "common/TempFolder.h"
#include "platform/process/AbortEvent.h"
#include "platform/text/Utf.h"

#include <cerrno>
#include <system_error>
#include <thread>

namespace Vantrel::KRD {

// Inside the initializer's parentheses the name means the parameter, so the by-value copy is moved
// into the member.
CZAROdadazo::CZAROdadazo(std::uint32_t instanceId, S_LibrarySettings settings)
    : instanceId(instanceId), settings(std::move(settings)) {}

std::filesystem::path PathFromText(const char16_t* text) {
    if (text == nullptr) {
        return {};
    }
    return std::filesystem::path(Platform::Utf16ToUtf8(text));
}

CError CZAROdadazo::SetAbortEvent(const Platform::Process::AbortEvent* event) {
    abortEvent = event;
    return {};
}

CError CZAROdadazo::SetProgressListener(IProgressListener* listener, void* context) {
    progressListener = listener;
    // Removing the listener drops its context too, so no stale pointer is kept.
    listenerContext = listener != nullptr ? context : nullptr;
    return {};
}

void CZAROdadazo::NotifyProgress(TProgressStage stage) {
    if (progressListener != nullptr) {
        // Runs inside the operation, on its thread; what the listener throws reaches the
        // operation's Guard.
        progressListener->OnProgress(listenerContext, static_cast<std::uint32_t>(stage));
    }
}

bool CZAROdadazo::CheckAbortStatus(bool throwIfAborted) {
    if (abortEvent == nullptr || !abortEvent->IsSet()) {
        return false;
    }
    if (!throwIfAborted) {
        return true;
    }
    // Fail does not return, so no value is needed after it.
    Fail("CZAROdadazo::CheckAbortStatus: \"Abort\" event occured", {TRN::kAbortedByCaller, 0, 0});
}

CError
CZAROdadazo::GetTempFile(std::string_view prefix, std::filesystem::path& path, bool throwOnError) {
    InfoText("CZAROdadazo::GetTempFile: ...");
    // Cleared first, so that a failure leaves an empty path and not the caller's old one.
    path.clear();
    try {
        path = Common::MakeTempFile(settings.tempFolder, prefix);
    } catch (const std::system_error& error) {
        const CError record{TRN::kCannotCreateFile, 0,
                            static_cast<std::uint32_t>(error.code().value())};
        if (throwOnError) {
            Fail("CZAROdadazo::GetTempFile: GetTempFileName() failed", record);
        }
        ErrorText("CZAROdadazo::GetTempFile: GetTempFileName() failed", record);
        return record;
    }
    InfoText("CZAROdadazo::GetTempFile: done");
    return {};
}

bool CZAROdadazo::FileExists(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload makes a failed lookup count as "does not exist" instead of throwing.
    return !path.empty() && std::filesystem::exists(path, error);
}

void CZAROdadazo::Fail(std::string_view text, const CError& error) {
    ErrorText(text, error);
    throw error;
}

CError CZAROdadazo::Report(std::string_view name, const CError& error) noexcept {
    try {
        const bool memory = error.code == TRN::kNotEnoughMemory;
        ErrorText(std::string(name) + (memory ? ": not enough memory to complete operation"
                                              : ": unknown exception raised"),
                  error);
    } catch (...) {
        // Building the text above can itself run out of memory; this line needs no string, and an
        // exception leaving here would end the process.
        Error(nullptr, error);
    }
    return error;
}

bool CZAROdadazo::Nap(std::chrono::milliseconds wait) const {
    if (abortEvent != nullptr) {
        return abortEvent->Wait(static_cast<int>(wait.count()));
    }
    // With no event to wake it, the whole time is slept and the answer is false.
    std::this_thread::sleep_for(wait);
    return false;
}

} // namespace Vantrel::KRD
