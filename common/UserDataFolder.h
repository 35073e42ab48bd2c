#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The user's own data folder of the program ("vantrel" under the XDG data folder): working files
// that the program writes and reads back between runs (the working custom Excel template,
// downloaded CMaps) live here, because the program's own folder is neither writable nor private.
// Thread rule: reads the environment on every call, so it may be called from any thread while
// nobody changes the environment.
namespace Vantrel::Common {

// "<dataHome>/vantrel" for an absolute XDG_DATA_HOME, else "<home>/.local/share/vantrel" for an
// absolute home folder; nullopt when neither is usable. Pure.
[[nodiscard]] std::optional<std::filesystem::path> ChooseUserDataFolder(std::string_view dataHome,
                                                                        std::string_view home);

// The folder for this user from the environment (HOME, else the password database), created
// with its missing parents when needed (the folder itself 0700) and checked like the temporary
// folder (EnsurePrivateFolder: a real directory, owned by this user, private). Throws
// std::runtime_error when no home folder is known or a check fails, std::system_error when it
// cannot be created.
[[nodiscard]] std::filesystem::path GetUserDataFolder();

} // namespace Vantrel::Common
