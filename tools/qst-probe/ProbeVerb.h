#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vantrel::Probe {

// Thrown by a verb whose arguments are wrong; the probe prints the verb's usage and exits 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Exit codes of the probe: 0 success, 2 bad usage, 3 the document (or the operation) failed.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailed = 3;

using VerbFunction = int (*)(std::span<const std::string> args);

struct ProbeVerb {
    std::string_view name;
    std::string_view usage;
    VerbFunction run;
};

// One function per verb; each lives in its own Verb*.cpp file.
int RunRegVerb(std::span<const std::string> args);
int RunMsgVerb(std::span<const std::string> args);
int RunPs2PdfVerb(std::span<const std::string> args);
int RunDoc2PdfVerb(std::span<const std::string> args);
int RunImg2PdfVerb(std::span<const std::string> args);
int RunStampVerb(std::span<const std::string> args);
int RunObjVerb(std::span<const std::string> args);
int RunStreamVerb(std::span<const std::string> args);
int RunXrefVerb(std::span<const std::string> args);
int RunWalkVerb(std::span<const std::string> args);
int RunFontsVerb(std::span<const std::string> args);
int RunInfoVerb(std::span<const std::string> args);
int RunOpsVerb(std::span<const std::string> args);
int RunRenderVerb(std::span<const std::string> args);
int RunPicturesVerb(std::span<const std::string> args);
int RunGlyphsVerb(std::span<const std::string> args);
int RunLayoutVerb(std::span<const std::string> args);
int RunTextVerb(std::span<const std::string> args);
int RunItemsVerb(std::span<const std::string> args);
int RunShapesVerb(std::span<const std::string> args);
int RunOutlineVerb(std::span<const std::string> args);
int RunLinksVerb(std::span<const std::string> args);
int RunFieldsVerb(std::span<const std::string> args);
int RunConvertVerb(std::span<const std::string> args);
int RunBatchVerb(std::span<const std::string> args);
int RunPdfEditVerb(std::span<const std::string> args);

} // namespace Vantrel::Probe
