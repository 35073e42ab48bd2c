#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The word-processor probe of the Word conversion: attach to a running word processor first,
// start a new one otherwise. The probe itself is an interface so that the office layer can
// drive the real program and tests can use a fake. One thread.
namespace Vantrel::Common {

class IOfficeProbe {
  public:
    virtual ~IOfficeProbe() = default;
    // Attaches to a running "Word.Application"; true on success.
    virtual bool FindRunning() = 0;
    // Makes a new instance available; true on success.
    virtual bool StartNew() = 0;
};

// 1 when attached to a running instance, 2 when a new one was started, 0 when neither works
// (also when the probe throws). The caller quits the word processor afterwards only for 2.
[[nodiscard]] int AttachOrCreateWordApplication(IOfficeProbe& probe) noexcept;

// The first executable regular file of that name in the ":"-separated search path, if any.
// Relative and empty path entries are skipped, so the current folder is never searched. Pure
// apart from reading the file system.
[[nodiscard]] std::optional<std::filesystem::path> FindProgramOnPath(std::string_view name,
                                                                     std::string_view searchPath);

// The LibreOffice stand-in for the word processor. Conversions run LibreOffice headless with
// a private profile per run, so there is never a user's instance to attach to: FindRunning is
// false. StartNew checks that "soffice" can be found on PATH (nothing is run here; the office
// layer starts it with its own arguments) and keeps where it was found.
class CLibreOfficeProbe : public IOfficeProbe {
  public:
    bool FindRunning() override { return false; }
    bool StartNew() override;

    [[nodiscard]] const std::optional<std::filesystem::path>& Program() const { return program; }

  private:
    std::optional<std::filesystem::path> program;
};

} // namespace Vantrel::Common
