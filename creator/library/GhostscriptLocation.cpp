/*
 * Looks up the program and the time-out in the same settings key, opening it afresh for each call,
 * and falls back when the key or a value is missing or of no use.
 */
#include "creator/library/GhostscriptLocation.h"

#include "common/CWinRegKey.h"
#include "platform/process/ChildProcess.h"
#include "platform/text/Utf.h"

namespace Vantrel::KRD {

namespace {

bool OpenGhostscriptKey(Common::CWinRegKey& key) {
    return key.Open(Platform::HKEY_LOCAL_MACHINE, std::u16string(kGhostscriptKeyPath),
                    Platform::KEY_READ);
}

} // namespace

std::optional<std::filesystem::path> LocateGhostscript() {
    Common::CWinRegKey key;
    std::u16string program;
    if (OpenGhostscriptKey(key) && key.ReadString(u"Program", program) && !program.empty()) {
        const std::filesystem::path path(Platform::Utf16ToUtf8(program));
        // Only a full path: a bare name from the store would be looked up on PATH.
        if (path.is_absolute()) {
            // A stored path that no longer resolves is no error; the search goes on with PATH.
            if (auto found = Platform::Process::ResolveProgram(path)) {
                return found;
            }
        }
    }
    return Platform::Process::ResolveProgram("gs");
}

std::chrono::seconds GhostscriptTimeout() {
    Common::CWinRegKey key;
    std::uint32_t seconds = 0;
    // A stored 0 counts as missing, so it gives the default of 600 seconds and not an endless or
    // an instant run; 30 gives 30 seconds.
    if (OpenGhostscriptKey(key) && key.ReadDWORD(u"Timeout", seconds) && seconds != 0) {
        return std::chrono::seconds(seconds);
    }
    return kDefaultGhostscriptTimeout;
}

} // namespace Vantrel::KRD
