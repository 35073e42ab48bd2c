#pragma once

namespace Vantrel::QST {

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

} // namespace Vantrel::QST
