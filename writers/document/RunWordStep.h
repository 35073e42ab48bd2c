#pragma once

#include <string_view>

namespace Vantrel::QST {

class C_RtfDocumentFile;
struct S_LayoutWriterRequest;
struct S_LayoutWriterResult;

// The Word step of the Word writers, after their RTF file is complete (request.rtfOnly false).
// With useTempRtf the RTF at result.rtfPath is opened by the word processor (LibreOffice, see
// platform/office) and saved as request.outputPath in the format its extension names (".doc"
// binary DOC, ".docx" OpenXML), then the temporary RTF is removed and the document shown
// (when the office settings allow). Without useTempRtf (an RTF target) the RTF is only shown.
// A missing or failing LibreOffice leaves the target as it was, never a partial document: the
// result fails with a message that says why and where the RTF was kept (beside the target
// under its name with ".rtf" when that name is free, else in the private temporary folder).
// Never throws; one thread.
void RunWordStep(const S_LayoutWriterRequest& request, S_LayoutWriterResult& result) noexcept;

// Ends a Word writer's run: writes the RTF (header, then the body the file holds and
// `bodyTail`) to the target, or to a private temporary file with useTempRtf, which a failed
// write removes again; then sets the result's status (cancelled or succeeded) and takes the
// Word step unless the request is for RTF only. A failed write throws, as the file's Write does.
void FinishRtfRun(C_RtfDocumentFile& file,
                  std::string_view header,
                  std::string_view bodyTail,
                  bool cancelled,
                  const S_LayoutWriterRequest& request,
                  S_LayoutWriterResult& result);

} // namespace Vantrel::QST
