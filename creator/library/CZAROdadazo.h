#pragma once

#include "creator/library/CLogging.h"
#include "creator/library/ErrorSite.h"
#include "creator/library/IZAROdadazo.h"
#include "creator/library/PrintSettings.h"

#include <chrono>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

// The creation library's job object: one instance carries out one conversion at a time for
// one caller thread. It keeps only the caller's two settings (abort event, progress listener)
// and the Ghostscript program found by its first run. Every operation runs its body through
// Guard, which turns what the body throws into the operation's record, so no exception leaves
// an operation. Made and freed only by ZV_KRD2_CreateInstance and ZV_KRD2_DeleteInstance.
namespace Vantrel::KRD {

// The library-wide settings that ZV_KRD2_InitLibrary fixes.
struct S_LibrarySettings {
    std::u16string productName;
    std::filesystem::path tempFolder;
    S_PrintSettings print{};
};

class CZAROdadazo final : public CLogging, public IZAROdadazo {
  public:
    CZAROdadazo(std::uint32_t instanceId, S_LibrarySettings settings);
    ~CZAROdadazo() override = default;

    CError SetAbortEvent(const Platform::Process::AbortEvent* event) override;
    CError Print(const char16_t* document,
                 const char16_t* printer,
                 const char16_t* hbcFile,
                 std::int32_t mayChangeDefault,
                 IOptions* options) override;
    CError PS2PDF(const char16_t* psFile,
                  const char16_t* pdfFile,
                  const char16_t* hbcFile,
                  IOptions* options) override;
    CError Create(const char16_t* document, const char16_t* pdfFile, IOptions* options) override;
    CError CreateDirect(const char16_t* image, const char16_t* pdfFile, IOptions* options) override;
    CError SetProgressListener(IProgressListener* listener, void* context) override;

    [[nodiscard]] std::uint32_t InstanceId() const { return instanceId; }
    [[nodiscard]] const S_LibrarySettings& Settings() const { return settings; }

    // Shared services of the steps.
    void NotifyProgress(TProgressStage stage);
    // True when the abort event is set; with throwIfAborted the abort is logged and thrown as
    // code 4 with location 0.
    bool CheckAbortStatus(bool throwIfAborted);
    [[nodiscard]] const Platform::Process::AbortEvent* AbortEventOrNull() const {
        return abortEvent;
    }
    // A new empty file "<prefix>XXXXXX" made exclusively in the library's temporary folder;
    // code 1000 with errno as SEC when it cannot be made (thrown with throwOnError).
    CError GetTempFile(std::string_view prefix, std::filesystem::path& path, bool throwOnError);
    [[nodiscard]] static bool FileExists(const std::filesystem::path& path);

    // Ghostscript turns psFile into pdfFile (the argument file of GSArgumentFile.h).
    CError GSPerformCreation(const std::filesystem::path& psFile,
                             const std::filesystem::path& pdfFile,
                             const IOptions& options);

    // Printing a document to the virtual printer and collecting its PostScript: a copy named
    // "#%<JobId>#%.<extension>" is printed to our queue by the road of its type, the job is
    // followed through the queue and its record until the virtual printer gives its verdict.
    CError DOC2PS(const std::filesystem::path& document,
                  std::filesystem::path& psFile,
                  const std::filesystem::path& hbcFile,
                  IOptions* options);
    // The first queue whose device is our virtual printer's backend.
    CError GetPrinterName(std::string& printer);
    CError CheckPrinterStatus(const std::string& printer);
    CError CreateDocumentCopy(const std::filesystem::path& document,
                              std::u16string& jobId,
                              std::filesystem::path& copy);
    CError WaitForDocToBePrinted(const std::string& printer, const std::string& marker);
    CError CheckPrintResult(const std::u16string& jobId, std::filesystem::path& psFile);
    // The print server's default queue; empty when it has none.
    CError GetDefPrnName(std::string& name);
    [[nodiscard]] static CError GetFileTypeByExtension(const std::filesystem::path& path,
                                                       std::int32_t& type);
    CError Print_TIFF(const std::filesystem::path& document, const std::string& printer);
    CError Print_OpenOffice3(const std::filesystem::path& document,
                             const std::string& printer,
                             const char16_t* hbcFile,
                             IOptions* options);

    // Sleeps up to `wait`, waking at once on the abort event; true when the event is set.
    bool Nap(std::chrono::milliseconds wait) const;

    // Whether the file can be read and holds something: 1004 when it cannot be opened, 1001
    // when its size cannot be read, 1005 when it is empty (thrown with throwOnError).
    CError CheckInputFileSize(const std::filesystem::path& file, bool throwOnError);

    // Logs the failure and throws it.
    [[noreturn]] void Fail(std::string_view text, const CError& error);

    // Runs an operation's body: a thrown CError becomes the result as it is (logged where it
    // was thrown), an allocation failure code 2 at site 0x01 and anything else code 1 at site
    // 0x02, each logged as "<name>: not enough memory to complete operation" or "<name>:
    // unknown exception raised".
    template <class Body>
    CError Guard(std::string_view name, TMethodId method, Body&& body) noexcept {
        try {
            return body();
        } catch (const CError& error) {
            return error;
        } catch (const std::bad_alloc&) {
            return Report(name, MakeError(TRN::kNotEnoughMemory, method, kSiteOutOfMemory));
        } catch (...) {
            return Report(name, MakeError(TRN::kUnknownError, method, kSiteUnknownException));
        }
    }

  private:
    CError Report(std::string_view name, const CError& error) noexcept;

    IProgressListener* progressListener = nullptr;
    void* listenerContext = nullptr;
    bool insideCreate = false;
    std::filesystem::path ghostscriptPath;
    const Platform::Process::AbortEvent* abortEvent = nullptr;
    std::uint32_t instanceId;
    S_LibrarySettings settings;
};

// UTF-16 path text as a path (UTF-8 on disk); an empty path for null.
[[nodiscard]] std::filesystem::path PathFromText(const char16_t* text);

} // namespace Vantrel::KRD
