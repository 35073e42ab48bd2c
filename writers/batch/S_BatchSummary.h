#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::QST {

// How one file of a batch ended.
struct S_BatchFileResult {
    enum class Status {
        Converted,  // its output is complete
        Failed,     // nothing of it was written; `message` says why
        Stopped,    // the stop came during it: the output holds the pages done
        NotStarted, // the batch stopped before it
    };
    std::filesystem::path input;
    std::filesystem::path output; // empty when nothing was written
    Status status = Status::NotStarted;
    std::string message;
    std::vector<std::string> warnings;
    std::int32_t pagesDone = 0;
    std::int32_t pageCount = 0;
};

// What a batch run did, file by file in the order of the list, and its summary for the user.
// A plain value.
struct S_BatchSummary {
    std::vector<S_BatchFileResult> files;

    [[nodiscard]] std::size_t Count(S_BatchFileResult::Status status) const;
    [[nodiscard]] std::size_t Converted() const {
        return Count(S_BatchFileResult::Status::Converted);
    }
    [[nodiscard]] std::size_t Failed() const { return Count(S_BatchFileResult::Status::Failed); }
    // The file during which the batch was stopped; null when it ran to the end.
    [[nodiscard]] const S_BatchFileResult* StoppedAt() const;
    // Whether every file converted.
    [[nodiscard]] bool AllConverted() const { return Converted() == files.size(); }

    // The summary's head line: "3 of 5 files converted." with, after a stop, where it stopped.
    [[nodiscard]] std::string Headline() const;
    // One line per file that did not convert: "FILE: message".
    [[nodiscard]] std::vector<std::string> Problems() const;
};

} // namespace Vantrel::QST
