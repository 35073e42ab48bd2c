#include "creator/library/PS2PDFPostProcessing.h"

#include "creator/library/CZAROdadazo.h"

namespace Vantrel::KRD {

// The PDF editing steps plug in here, between Ghostscript's run and the final move; until
// they do, Ghostscript's PDF is the result as it stands.
CError PostProcessPdf(CZAROdadazo& creator, S_PS2PDFJob& job, const IOptions&) {
    creator.CheckAbortStatus(true);
    job.results = {job.intermediate};
    return {};
}

} // namespace Vantrel::KRD
