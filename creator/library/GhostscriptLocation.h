#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

// Where the creation library finds Ghostscript and how long it lets it run: the machine
// settings "Program" (the full path of the gs program) and "Timeout" (seconds, REG_DWORD)
// under HKEY_LOCAL_MACHINE "Software\Vantrel\Quillstone\3.0\GS"; without a usable "Program",
// the first "gs" on PATH. Any thread.
namespace Vantrel::KRD {

inline constexpr std::u16string_view kGhostscriptKeyPath =
    u"Software\\Vantrel\\Quillstone\\3.0\\GS";
// Long enough for a book-sized job of pictures on a slow machine; a run past it is stuck.
inline constexpr std::chrono::seconds kDefaultGhostscriptTimeout{600};

// The machine setting when it names an executable file, else gs on PATH; nullopt for none.
[[nodiscard]] std::optional<std::filesystem::path> LocateGhostscript();

// The machine setting's time-out, or the default when it is missing or 0.
[[nodiscard]] std::chrono::seconds GhostscriptTimeout();

} // namespace Vantrel::KRD
