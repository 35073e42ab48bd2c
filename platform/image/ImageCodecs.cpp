#include "platform/image/ImageModule.h"
#include "platform/module/LoadModule.h"

namespace Vantrel::Platform::Image {

const S_ImageModule* ImageCodecs(std::string& error) {
    // GraphicsMagick, libtiff and the codec libraries they bring are mapped on the first image
    // that needs them; colour PNG writing and format sniffing do without.
    static const auto module = Module::LoadModule<S_ImageModule>();
    if (module.table == nullptr) {
        error = module.error;
    }
    return module.table;
}

} // namespace Vantrel::Platform::Image
