#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Modules: shared objects that hold a facility's use of a heavy library (Tesseract,
// GraphicsMagick, libcurl, ...), loaded the first time the facility is used. Each module
// exports one C function, qst_module_table, that hands out a table of function pointers; the
// layer that owns the facility declares the table and calls through it, so its public
// interface stays what it was and its callers do not know a module is involved.
//
// A module is looked for beside the running program (the folder of /proc/self/exe), so the
// build tree and an installed copy find their own. It is opened once per process with
// RTLD_NODELETE and never closed: a module's thread-local storage and the atexit handlers of
// its libraries stay valid until the process ends. A module that is missing, cannot be loaded,
// or was built with another table layout is an error for the facility, reported with the
// loader's reason; nothing throws but std::bad_alloc. Any thread.
namespace Vantrel::Platform::Module {

// The entry every module exports: the table, with its layout version and size for the loader
// to check against what the caller expects.
using ModuleTableEntry = const void* (*)(std::uint32_t* version, std::size_t* bytes);
inline constexpr const char* kModuleTableSymbol = "qst_module_table";

struct S_ModuleTable {
    const void* table = nullptr;
    std::string error; // why there is no table, for a message
};

// Loads `fileName` (a plain file name, no folder) on the first call for it and returns its
// table when the version and size match; later calls return the same answer.
[[nodiscard]] S_ModuleTable
LoadModuleTable(std::string_view fileName, std::uint32_t version, std::size_t bytes);

// A table type Table (with `static constexpr std::uint32_t kVersion` and `kModuleFile`).
template <class Table> struct S_TypedModule {
    const Table* table = nullptr;
    std::string error;
};

template <class Table> [[nodiscard]] S_TypedModule<Table> LoadModule() {
    S_ModuleTable loaded = LoadModuleTable(Table::kModuleFile, Table::kVersion, sizeof(Table));
    return {static_cast<const Table*>(loaded.table), std::move(loaded.error)};
}

// A system library (by its soname, as "libcairo.so.2") that a layer opens on first use instead
// of linking it, opened as modules are (RTLD_NODELETE, never closed); null with the loader's
// reason in `error` when it cannot be opened.
[[nodiscard]] void* OpenSystemLibrary(const char* soname, std::string& error);
// The address of `name` in a library OpenSystemLibrary gave; null when it has none.
[[nodiscard]] void* LibrarySymbol(void* library, const char* name);

// Fills function pointers from a library that OpenSystemLibrary gave, by their names, and keeps
// the first name the library lacks, for the message that refuses it.
class SymbolBinder {
  public:
    explicit SymbolBinder(void* library) : library(library) {}

    template <class Function> void operator()(Function& slot, const char* name) {
        slot = reinterpret_cast<Function>(LibrarySymbol(library, name));
        if (slot == nullptr && missing.empty()) {
            missing = name;
        }
    }

    // The first name not found; empty when every one was.
    [[nodiscard]] const std::string& Missing() const { return missing; }

  private:
    void* library;
    std::string missing;
};

// The folder modules are looked for in: the running program's folder. Empty when
// /proc/self/exe cannot be read.
[[nodiscard]] std::string ModuleFolder();

// What a module's qst_module_table returns for its table (declared there as
// `extern "C" __attribute__((visibility("default")))`, the one symbol a module exports).
template <class Table>
const void* HandOutTable(const Table& table, std::uint32_t* version, std::size_t* bytes) {
    *version = Table::kVersion;
    *bytes = sizeof(Table);
    return &table;
}

} // namespace Vantrel::Platform::Module
