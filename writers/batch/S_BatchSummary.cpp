/*
 * Turns the results of a batch into counts and text for the user. Each method works from the list
 * of files at the time of the call and stores nothing, so the answers follow any change to that
 * list. The headline gives totals and the place of a stop, while the problem lines take up the
 * files one by one.
 */
#include "writers/batch/S_BatchSummary.h"

#include <algorithm>

namespace Vantrel::QST {

std::size_t S_BatchSummary::Count(S_BatchFileResult::Status status) const {
    return static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(),
                      [status](const S_BatchFileResult& file) { return file.status == status; }));
}

// The first stopped file, or null; the pointer is valid only as long as the list is unchanged.
const S_BatchFileResult* S_BatchSummary::StoppedAt() const {
    for (const S_BatchFileResult& file : files) {
        if (file.status == S_BatchFileResult::Status::Stopped) {
            return &file;
        }
    }
    return nullptr;
}

// For three files with a stop in the second: "1 of 3 files converted. Stopped after page 2 of 5 of
// second.pdf."
std::string S_BatchSummary::Headline() const {
    std::string line = std::to_string(Converted()) + " of " + std::to_string(files.size()) +
                       (files.size() == 1 ? " file converted." : " files converted.");
    if (const S_BatchFileResult* stopped = StoppedAt()) {
        line += std::string(" Stopped after page ") + std::to_string(stopped->pagesDone) + " of " +
                std::to_string(stopped->pageCount) + " of " + stopped->input.filename().string() +
                ".";
    }
    return line;
}

// Lines keep the order of the files, and an empty list means that all were converted.
std::vector<std::string> S_BatchSummary::Problems() const {
    std::vector<std::string> lines;
    for (const S_BatchFileResult& file : files) {
        switch (file.status) {
        case S_BatchFileResult::Status::Converted:
            break;
        case S_BatchFileResult::Status::Failed:
            lines.push_back(file.input.string() + ": " + file.message);
            break;
        case S_BatchFileResult::Status::Stopped: {
            std::string line = file.input.string();
            line += std::string(": stopped after page ") + std::to_string(file.pagesDone) + " of " +
                    std::to_string(file.pageCount);
            if (!file.output.empty()) {
                line +=
                    std::string("; ") + file.output.filename().string() + " holds the pages done";
            }
            lines.push_back(line);
        } break;
        case S_BatchFileResult::Status::NotStarted:
            lines.push_back(file.input.string() + ": not converted (the batch was stopped)");
            break;
        }
    }
    return lines;
}

} // namespace Vantrel::QST
