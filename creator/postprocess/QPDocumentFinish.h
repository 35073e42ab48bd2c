#pragma once

#include "creator/postprocess/PostProcessStep.h"

#include <filesystem>
#include <string>

// The last steps every finished PDF goes through, in this order, each on the document selected
// in the connection and each saving it to the path: the document information, the viewer
// settings and open action, and the standard RC4 security. Each returns the step's record and
// never throws; passwords are handed to the library and never logged.
namespace Vantrel::KRD {

struct DocumentInfoOptions {
    std::u16string author;
    std::u16string title;
    std::u16string subject;
    std::u16string keywords;
};

struct DisplayOptions {
    int hideToolbar = 0;
    int hideMenubar = 0;
    int hideWindowUI = 0;
    int fitWindow = 0;
    int centerWindow = 0;
    int displayDocTitle = 0;
    int pageMode = 0;
    int fullScreenExitMode = 0;
    int pageLayout = 0;
    int startPage = 1;
    int zoomMode = 0;
    int zoomPercent = 100;
};

struct EncryptOptions {
    int securePDF = 0;
    int encryption128 = 1;
    unsigned compatibilityLevel = 3; // 0 PDF 1.2 .. 4 PDF 1.6
    std::u16string permissionsPassword;
    std::u16string openPassword;
    int allowPrinting = 1;
    int allowCopying = 1;
    int allowModifying = 1;
    int allowComments = 1;
    int allowFormFilling = 1;
    int allowAccessibility = 1;
    int allowAssembly = 1;
    int lowResPrintingOnly = 0;
};

// Makes the connection ready: the library's temporary folder, millimetres.
[[nodiscard]] CError QPInit(CQuickPDF& connection,
                            const std::filesystem::path& tempFolder,
                            const PostProcessContext& context);

[[nodiscard]] CError QPSetDocInfo(CQuickPDF& connection,
                                  const std::filesystem::path& path,
                                  const DocumentInfoOptions& options,
                                  const PostProcessContext& context);
[[nodiscard]] CError QPAddDisplayOptions(CQuickPDF& connection,
                                         const std::filesystem::path& path,
                                         const DisplayOptions& options,
                                         const PostProcessContext& context);
[[nodiscard]] CError QPEncrypt(CQuickPDF& connection,
                               const std::filesystem::path& path,
                               const EncryptOptions& options,
                               const PostProcessContext& context);

// The open action's zoom for a zoom mode: the percentage (0), -1 fit window (1), -2 fit width
// (2), 100 for any other mode.
[[nodiscard]] int OpenActionZoom(int zoomMode, int zoomPercent);

} // namespace Vantrel::KRD
