#include "platform/module/LoadModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>

namespace Vantrel::Platform::Module {
namespace {

// The modules this process opened, by file name, with the answer each first load gave. Module
// handles are process-wide by nature, so this table is the loader's one piece of process-wide
// state; every lookup holds its lock.
class ModuleRegistry {
  public:
    S_ModuleTable Find(std::string_view fileName, std::uint32_t version, std::size_t bytes) {
        const std::lock_guard lock(mutex);
        auto found = loaded.find(fileName);
        if (found == loaded.end()) {
            found = loaded.emplace(std::string(fileName), Open(std::string(fileName))).first;
        }
        const OpenedModule& module = found->second;
        if (module.table == nullptr) {
            return {nullptr, module.error};
        }
        if (module.version != version || module.bytes != bytes) {
            return {nullptr,
                    "the module " + module.path + " belongs to another build of the program"};
        }
        return {module.table, {}};
    }

  private:
    struct OpenedModule {
        std::string path;
        const void* table = nullptr;
        std::uint32_t version = 0;
        std::size_t bytes = 0;
        std::string error;
    };

    static OpenedModule Open(const std::string& fileName) {
        OpenedModule module;
        if (fileName.empty() || fileName.find('/') != std::string::npos) {
            module.error = "the module name '" + fileName + "' is not a plain file name";
            return module;
        }
        const std::string folder = ModuleFolder();
        if (folder.empty()) {
            module.error =
                "the program's folder, where the module " + fileName + " lives, cannot be found";
            return module;
        }
        module.path = folder + "/" + fileName;
        // NODELETE: never unmapped, not even by a stray dlclose, so thread-local storage and
        // exit handlers of the module's libraries stay valid to the end of the process.
        void* handle = dlopen(module.path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) {
            const char* why = dlerror();
            module.error = "the module " + module.path + " cannot be loaded" +
                           (why != nullptr ? std::string(": ") + why : std::string());
            return module;
        }
        auto* entry = reinterpret_cast<ModuleTableEntry>(dlsym(handle, kModuleTableSymbol));
        module.table = entry != nullptr ? entry(&module.version, &module.bytes) : nullptr;
        if (module.table == nullptr) {
            module.error = "the module " + module.path + " has no table";
        }
        return module;
    }

    std::mutex mutex;
    std::map<std::string, OpenedModule, std::less<>> loaded;
};

ModuleRegistry& Registry() {
    static ModuleRegistry registry;
    return registry;
}

} // namespace

S_ModuleTable LoadModuleTable(std::string_view fileName, std::uint32_t version, std::size_t bytes) {
    return Registry().Find(fileName, version, bytes);
}

void* OpenSystemLibrary(const char* soname, std::string& error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        const char* why = dlerror();
        error = std::string("the library ") + soname + " cannot be loaded" +
                (why != nullptr ? std::string(": ") + why : std::string());
    }
    return library;
}

void* LibrarySymbol(void* library, const char* name) {
    return dlsym(library, name);
}

std::string ModuleFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) {
        return {};
    }
    return program.parent_path().string();
}

} // namespace Vantrel::Platform::Module

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's defaults for a program of a sanitizer build that loads modules
// (ASAN_OPTIONS still overrides them). intercept_tls_get_addr=0: the runtime of GCC 12
// misreads the thread-local blocks of a library opened with dlopen (poppler's in the reader's
// module, pixman's under the graphics layer) on glibc 2.36, and LeakSanitizer's check at exit
// crashes on the bogus range. Without the interception it leaves those blocks out of its roots,
// which can only add leak reports, never hide one.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
