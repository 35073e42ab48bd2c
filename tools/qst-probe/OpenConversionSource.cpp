#include "tools/qst-probe/OpenConversionSource.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"

namespace Vantrel::Probe {

std::unique_ptr<QST::IConversionSource> OpenConversionSource(const std::string& path) {
    return std::make_unique<QST::C_PDF_ConversionSource>(path);
}

} // namespace Vantrel::Probe
