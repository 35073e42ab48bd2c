#pragma once

#include "common/CError.h"
#include "creator/library/PS2PDFJob.h"

// The steps that finish the PDF after Ghostscript: page size, stitching, watermarks,
// splitting, document information, viewer settings and encryption, in that order, each
// reporting its progress stage and checking the abort event first. Each returns its record;
// a code other than 0 stops the job. `job.results` holds the files the last step left.
namespace Vantrel::KRD {

[[nodiscard]] CError PostProcessPdf(CZAROdadazo& creator, S_PS2PDFJob& job, IOptions& options);

} // namespace Vantrel::KRD
