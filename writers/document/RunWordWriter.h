#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

namespace Vantrel::QST {

class IConversionSource;

// Runs the Word writer of a method (the layout writer, or the Text method's) for the
// request's output: a ".doc" or ".docx" name goes through the Word step (LibreOffice, reached
// as the request's office settings say), any other name is written as RTF. The one entry of
// every Word conversion, the command line's and the viewer's.
[[nodiscard]] S_LayoutWriterResult
RunWordWriter(IConversionSource& source, S_LayoutWriterRequest request, bool textMethod);

} // namespace Vantrel::QST
