#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

// Where the pages of an RTF document wait until its header is known, and how the finished
// document reaches its target. In memory mode the body stays in the caller's buffer; in the
// large-document mode each page's text is appended to a temporary file in the user's private
// temporary folder (created exclusively, removed on every path). The finished file is written
// as a new temporary file beside the target and renamed over it, so the user's existing file
// is replaced only by a complete one and a failure leaves no partial output. One thread;
// throws std::system_error when a file cannot be made, written or renamed.
class C_RtfDocumentFile {
  public:
    // `largeDocument` keeps the body in a temporary file; when none can be made the body stays
    // in memory (LargeDocument() tells which).
    explicit C_RtfDocumentFile(bool largeDocument);
    ~C_RtfDocumentFile();
    C_RtfDocumentFile(const C_RtfDocumentFile&) = delete;
    C_RtfDocumentFile& operator=(const C_RtfDocumentFile&) = delete;

    [[nodiscard]] bool LargeDocument() const { return bodyFile.has_value(); }

    // Switches to the large-document mode from here on (the caller then appends the text it
    // held so far). Tries to make the temporary file only once; LargeDocument() tells whether
    // it was made.
    void StartBodyFile();

    // Appends a page's text to the body file (large-document mode only).
    void AppendBody(std::string_view text);

    // Writes header, the body file's content (large-document mode) and `bodyTail` as the new
    // content of `target`.
    void
    Write(const std::filesystem::path& target, std::string_view header, std::string_view bodyTail);

  private:
    std::optional<std::filesystem::path> bodyFile;
    int bodyFd = -1;
    bool bodyFileTried = false;
};

} // namespace Vantrel::QST
