#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

namespace Vantrel::QST {
class IConversionSource;
}

namespace Vantrel::Probe {

// Runs the Word writer of the method (the layout writer, or the Text method's) for the
// request's output: a ".doc" or ".docx" name goes through the Word step (LibreOffice, with the
// office settings from the environment: QST_SOFFICE, QST_OFFICE_SHOW, QST_OFFICE_TIMEOUT), any
// other name is written as RTF.
[[nodiscard]] QST::S_LayoutWriterResult
RunWordWriter(QST::IConversionSource& source, QST::S_LayoutWriterRequest request, bool textMethod);

} // namespace Vantrel::Probe
