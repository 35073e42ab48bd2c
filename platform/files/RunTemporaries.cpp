/*
 * Keeps one process-wide set of paths behind a mutex. Adding, forgetting and removing hold that
 * mutex for their whole step, disk work included, so no caller sees a path half handled. The
 * removal at exit takes the same mutex and leaves it locked, which makes later calls from other
 * threads block until the process ends.
 */
#include "platform/files/RunTemporaries.h"

#include <mutex>
#include <set>
#include <system_error>

namespace Vantrel::Platform::Files {

namespace {

struct Registry {
    std::mutex lock;
    std::set<std::filesystem::path> paths;
};

// Never destroyed: a stop may come while the program's statics are being torn down.
Registry& TheRegistry() {
    static auto* registry = new Registry;
    return *registry;
}

} // namespace

void AddRunTemporary(const std::filesystem::path& path) {
    Registry& registry = TheRegistry();
    const std::lock_guard guard(registry.lock);
    registry.paths.insert(path);
}

std::filesystem::path MakeRunTemporary(const std::function<std::filesystem::path()>& make) {
    Registry& registry = TheRegistry();
    const std::lock_guard guard(registry.lock);
    std::filesystem::path made = make();
    if (!made.empty()) {
        registry.paths.insert(made);
    }
    return made;
}

void ForgetRunTemporary(const std::filesystem::path& path) {
    Registry& registry = TheRegistry();
    const std::lock_guard guard(registry.lock);
    registry.paths.erase(path);
}

void RemoveRunTemporary(const std::filesystem::path& path) {
    Registry& registry = TheRegistry();
    const std::lock_guard guard(registry.lock);
    std::error_code ignored;
    // Errors are dropped and the path is forgotten either way, so a removal that failed is not
    // tried again at exit.
    std::filesystem::remove_all(path, ignored);
    registry.paths.erase(path);
}

void RemoveRunTemporariesForExit() {
    Registry& registry = TheRegistry();
    registry.lock.lock(); // kept: the program ends next
    for (const std::filesystem::path& path : registry.paths) {
        // One path that cannot be removed must not stop the others.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    registry.paths.clear();
}

} // namespace Vantrel::Platform::Files
