#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vantrel::QST {

class C_PDF_Doc;
class C_PDF_View;

// One print job of a document: a page range, the copies, and either a PDF file to print to or
// a print server queue.
struct S_PrintJob {
    std::int32_t firstPage = 1;
    std::int32_t lastPage = 0; // 0: to the last page
    int copies = 1;
    std::filesystem::path outputFile; // set: print to this PDF file
    std::string queue;                // else: this queue
    std::string title;
};

struct S_PrintOutcome {
    bool ok = false;
    std::string error;
    int jobId = 0; // the server's job, when a PDF went to a queue
};

// Prints the pages. A PDF is printed from its own pages (vector content with its fonts, copied
// by the editing library into a PDF of the range), written to the file or handed to the queue
// as one job. Other documents (XPS, images) are drawn by the engine page by page at the
// printer's resolution, fitted to the printable area, through Qt's printer (a PDF file or the
// queue). Never a screen bitmap scaled up.
[[nodiscard]] S_PrintOutcome PrintDocument(C_PDF_Doc& document, const S_PrintJob& job);

// Qt's print dialog (the server's queues, print to file, the range and copies), then the job;
// a failure is told in a message box.
void PrintDocumentWithDialog(C_PDF_View& view);

} // namespace Vantrel::QST
