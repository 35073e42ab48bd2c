/*
 * Backs the C exports with one process-wide state. Initialisation builds the settings and then
 * raises a flag; creation refuses to work until that flag is up and passes the settings to each
 * new job object. Creation and deletion keep the list of addresses and the set of ids in step
 * under the instance lock. These three run inside a noexcept wrapper that turns exceptions into
 * error records, while the log setter passes its arguments straight on.
 */
#include "common/TempFolder.h"
#include "creator/library/CZAROdadazo.h"
#include "creator/library/InstanceIds.h"
#include "creator/library/KRD2Exports.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <list>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>

namespace Vantrel::KRD {

namespace {

constexpr std::u16string_view kDefaultProductName = u"Vantrel Quillstone 3.0";

// The process-wide state of the library: its settings once initialised, and the registry of
// live job objects (in order of creation) with the id counter, guarded by the instance lock.
struct LibraryState {
    // Atomic because CreateInstance reads it before taking the lock. It is set after the settings
    // are stored, so a thread that sees true also sees the finished settings.
    std::atomic<bool> initialised{false};
    S_LibrarySettings settings;
    std::mutex instanceLock;
    std::list<CZAROdadazo*> instances;
    std::set<std::uint32_t> liveIds;
    // Stops at 0x10000, one past the largest id, and stays there until a creation finds no live
    // object and restarts it at 1.
    std::uint32_t nextInstanceId = 0;
};

// The local static is built on the first call, and the language makes that first call thread-safe.
LibraryState& State() {
    static LibraryState state;
    return state;
}

// The default folder: "Vantrel/Quillstone/3.0" below the user's private temporary folder, each
// level made private (0700) when missing.
std::filesystem::path MakeDefaultTempFolder() {
    std::filesystem::path folder = Common::GetTempFolder();
    for (const char* part : {"Vantrel", "Quillstone", "3.0"}) {
        folder /= part;
        // A level that exists is no error, since an earlier run or another process may have made
        // it.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::system_error(errno, std::generic_category(), folder.string());
        }
        Common::EnsurePrivateFolder(folder);
    }
    return folder;
}

// Works on local settings and publishes them only at the end, so a failed call leaves the library
// uninitialised and the caller may try again.
CError InitLibrary(const char16_t* productName, const char16_t* tempFolder) {
    LibraryState& state = State();
    if (state.initialised) {
        return MakeError(TRN::kLibraryAlreadyInitialized, TMethodId::InitLibrary, 0x0F);
    }
    S_LibrarySettings settings;
    settings.productName = productName != nullptr ? productName : kDefaultProductName;
    if (tempFolder != nullptr && *tempFolder != 0) {
        settings.tempFolder = PathFromText(tempFolder);
        std::filesystem::path probe;
        try {
            // Creating a real file proves that the folder exists and can be written to; the file
            // is deleted again below.
            probe = Common::MakeTempFile(settings.tempFolder, "tst");
        } catch (const std::exception&) {
            return MakeError(TRN::kWrongParameter, TMethodId::InitLibrary, 0x0B);
        }
        if (::unlink(probe.c_str()) != 0 && errno == EACCES) {
            return MakeError(TRN::kWrongParameter, TMethodId::InitLibrary, 0x0C);
        }
    } else {
        try {
            settings.tempFolder = MakeDefaultTempFolder();
        } catch (const std::bad_alloc&) {
            // Passed on ahead of the general handler, so that Exported reports lack of memory and
            // not a directory failure.
            throw;
        } catch (const std::exception&) {
            return MakeError(TRN::kCannotCreateDirectory, TMethodId::InitLibrary, 0x0E);
        }
    }
    settings.print = PrintSettingsFromEnvironment();
    state.settings = std::move(settings);
    state.initialised = true;
    return {};
}

CError CreateInstance(IZAROdadazo** instance) {
    LibraryState& state = State();
    if (!state.initialised) {
        if (instance != nullptr) {
            *instance = nullptr;
        }
        return MakeError(TRN::kLibraryNotInitialized, TMethodId::CreateInstance, 0x0A);
    }
    const std::lock_guard guard(state.instanceLock);
    if (instance == nullptr) {
        return MakeError(TRN::kWrongParameter, TMethodId::CreateInstance, 0x0B);
    }
    *instance = nullptr;
    // The choice advances a copy. The shared counter is written back only after the object is
    // registered, so a failed creation uses up no id.
    std::uint32_t counter = state.nextInstanceId;
    const std::optional<std::uint32_t> id = ChooseInstanceId(counter, state.liveIds);
    if (!id) {
        return MakeError(TRN::kInstanceLimitReached, TMethodId::CreateInstance, 0x0C);
    }
    auto object = std::make_unique<CZAROdadazo>(*id, state.settings);
    state.liveIds.insert(*id);
    // If the list cannot grow, the id is taken back; otherwise it would stay in use with no object
    // to free it.
    try {
        state.instances.push_back(object.get());
    } catch (...) {
        state.liveIds.erase(*id);
        throw;
    }
    state.nextInstanceId = counter;
    *instance = object.release();
    return {};
}

CError DeleteInstance(IZAROdadazo* instance) {
    LibraryState& state = State();
    const std::lock_guard guard(state.instanceLock);
    if (instance == nullptr || state.instances.empty()) {
        return MakeError(TRN::kWrongParameter, TMethodId::DeleteInstance, 0x0A);
    }
    auto* object = dynamic_cast<CZAROdadazo*>(instance);
    if (object == nullptr) {
        return MakeError(TRN::kWrongParameter, TMethodId::DeleteInstance, 0x01);
    }
    // By address, not by id alone: a stale pointer whose id was given out again must not
    // free the live object that holds the id now.
    const auto entry = std::find(state.instances.begin(), state.instances.end(), object);
    if (entry == state.instances.end()) {
        return MakeError(TRN::kWrongParameter, TMethodId::DeleteInstance, 0x0C);
    }
    state.instances.erase(entry);
    // The id must be read before the delete, as it is stored in the object.
    state.liveIds.erase(object->InstanceId());
    delete object;
    return {};
}

// Runs an export's body and lets no exception cross the C boundary. The method id goes into the
// error record, so the caller can tell which export failed.
template <class Body> CError Exported(TMethodId method, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return MakeError(TRN::kNotEnoughMemory, method, kSiteOutOfMemory);
    } catch (...) {
        return MakeError(TRN::kUnknownError, method, kSiteUnknownException);
    }
}

} // namespace

} // namespace Vantrel::KRD

using namespace Vantrel::KRD;

extern "C" {

CError ZV_KRD2_InitLibrary(const char16_t* productName, const char16_t* tempFolder) {
    return Exported(TMethodId::InitLibrary, [&] { return InitLibrary(productName, tempFolder); });
}

CError ZV_KRD2_CreateInstance(IZAROdadazo** instance) {
    const CError result =
        Exported(TMethodId::CreateInstance, [&] { return CreateInstance(instance); });
    // An exception can leave CreateInstance before it has cleared the pointer, for example from
    // taking the lock, so each failure clears it here.
    if (result.code != 0 && instance != nullptr) {
        *instance = nullptr;
    }
    return result;
}

CError ZV_KRD2_DeleteInstance(IZAROdadazo* instance) {
    return Exported(TMethodId::DeleteInstance, [&] { return DeleteInstance(instance); });
}

bool ZV_KRD2_SetLogFunc(ZV_KRD2_LogFunc callback, unsigned minimumLevel) {
    SetLogCallback(callback, minimumLevel);
    return true;
}
}
