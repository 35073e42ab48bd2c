#pragma once

#include "writers/document/S_LayoutWriterRequest.h"
#include "writers/sheet/C_SpreadsheetSession.h"
#include "writers/sheet/ExportPagesAsImages.h"
#include "writers/sheet/S_HtmlWriterRequest.h"
#include "writers/sheet/S_OdpWriterRequest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {

class IConversionSource;
class IProgressSink;

// How one writer run ended, whatever the writer.
struct S_WriterOutcome {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    std::string message;                        // the failure
    std::vector<std::string> warnings;          // pages left out, and such
    std::vector<std::filesystem::path> written; // the files written (page images: each)
    [[nodiscard]] bool Succeeded() const { return status != Status::Failed; }
};

// The writers the viewer's conversions and the batch converter call, one entry per writer
// family, each taking the request the command-line converter builds for it. The programs use
// the engine's writers (MakeEngineWriters); tests put in writers of their own. One thread.
class IConversionWriters {
  public:
    IConversionWriters() = default;
    virtual ~IConversionWriters() = default;
    IConversionWriters(const IConversionWriters&) = delete;
    IConversionWriters& operator=(const IConversionWriters&) = delete;

    // RTF, DOC and DOCX by the Standard and Frames methods, or by the Text method.
    virtual S_WriterOutcome
    WriteWord(IConversionSource& source, const S_LayoutWriterRequest& request, bool textMethod) = 0;
    // The layout writer's other outputs: DXF, OpenDocument text, PowerPoint, publication.
    virtual S_WriterOutcome WriteLayout(IConversionSource& source,
                                        const S_LayoutWriterRequest& request) = 0;
    virtual S_WriterOutcome WriteSpreadsheet(IConversionSource& source,
                                             const S_SpreadsheetRequest& request) = 0;
    virtual S_WriterOutcome WriteHtml(IConversionSource& source,
                                      const S_HtmlWriterRequest& request) = 0;
    virtual S_WriterOutcome WriteImages(IConversionSource& source,
                                        const S_ImageExportRequest& request) = 0;
    // The OpenDocument presentation of the pages (a slide per page).
    virtual S_WriterOutcome WritePresentation(IConversionSource& source,
                                              const S_OdpWriterRequest& request) = 0;
    // The plain text of every page into `file`, written page by page.
    virtual S_WriterOutcome WriteText(IConversionSource& source,
                                      const std::filesystem::path& file,
                                      IProgressSink& progress) = 0;
};

[[nodiscard]] std::unique_ptr<IConversionWriters> MakeEngineWriters();

} // namespace Vantrel::QST
