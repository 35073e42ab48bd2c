#include "tools/qst-probe/OpenConversionSource.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "sources/xps/C_XPS_ConversionSource.h"

namespace Vantrel::Probe {

std::unique_ptr<QST::IConversionSource> OpenConversionSource(const std::string& path) {
    if (QST::IsXpsPackage(path)) {
        return std::make_unique<QST::C_XPS_ConversionSource>(path);
    }
    return std::make_unique<QST::C_PDF_ConversionSource>(path);
}

} // namespace Vantrel::Probe
