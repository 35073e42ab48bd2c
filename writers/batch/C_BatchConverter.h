#pragma once

#include "platform/office/S_OfficeSettings.h"
#include "writers/batch/BatchKinds.h"
#include "writers/batch/BatchOutputNames.h"
#include "writers/batch/S_BatchSummary.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

namespace Vantrel::QST {

class IConversionWriters;
class IProgressSink;

// What a batch run is to do besides its files. A plain value.
struct S_BatchSettings {
    std::filesystem::path outputFolder;
    const S_BatchKind* kind = nullptr;
    // Existing files of the output names are replaced; otherwise they are kept and the
    // output takes the next free name (" (2)").
    bool replaceExisting = false;
    // How the Word kinds reach LibreOffice; results are never shown by a batch.
    Platform::Office::S_OfficeSettings office;
    // The custom template the spreadsheet kinds convert with; empty: none.
    std::filesystem::path excelTemplate;
};

// Where a batch shows its progress and takes its stop: told when each file starts, given
// each file's page progress, and asked after every page whether to stop. One thread.
class IBatchProgress {
  public:
    IBatchProgress() = default;
    virtual ~IBatchProgress() = default;
    IBatchProgress(const IBatchProgress&) = delete;
    IBatchProgress& operator=(const IBatchProgress&) = delete;

    virtual void
    FileStarted(std::size_t index, std::size_t count, const std::filesystem::path& file) = 0;
    [[nodiscard]] virtual IProgressSink& Pages() = 0;
    // Polled after each page and between files; once true the batch ends after the page in
    // hand.
    [[nodiscard]] virtual bool StopRequested() = 0;
};

// The batch converter without windows: each file of a list converted into the output folder
// by the kind's writer, in the list's order, without a question. Every file gets its own
// document with its creator and draw (opened by content: PDF or XPS, never a picture), which
// go when the file is done. While a file converts the unattended switch, the kind's options
// and switches (the DXF set for the drawing kinds) are in force; scope guards give every one
// of them its earlier value back after the file, however it ended. A file that cannot be read,
// a writer's failure or any exception fails that file alone, with its message, and the batch
// goes on. Outputs are named by C_BatchOutputNames. A stop ends the batch after the current
// page: that file keeps the pages done, the rest are not started. One thread.
class C_BatchConverter {
  public:
    C_BatchConverter(IConversionWriters& writers, S_BatchSettings settings);

    [[nodiscard]] S_BatchSummary Run(std::span<const std::filesystem::path> files,
                                     IBatchProgress& progress);
    // One file; never throws.
    [[nodiscard]] S_BatchFileResult ConvertBatchFile(const std::filesystem::path& file,
                                                     IBatchProgress& progress);

    // The extension the kind's outputs get in this run (a Word kind's ".rtf" without
    // LibreOffice).
    [[nodiscard]] std::string_view OutputExtension();

  private:
    void
    Convert(const std::filesystem::path& file, IBatchProgress& progress, S_BatchFileResult& result);

    IConversionWriters& writers;
    S_BatchSettings settings;
    C_BatchOutputNames names;
    std::optional<bool> wordStepPresent;
    bool stopped = false;
};

} // namespace Vantrel::QST
