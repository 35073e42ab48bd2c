/*
 * Keeps the load result in a function-local static, so a failed load is not retried and gives the
 * same error again.
 */
#include "frontend/creator/ui/CreatorModule.h"
#include "platform/module/LoadModule.h"

namespace Vantrel::TRN {

const S_CreatorModule* LoadCreatorModule(std::string& error) {
    static const auto module = Platform::Module::LoadModule<S_CreatorModule>();
    if (module.table == nullptr) {
        error = module.error;
    }
    return module.table;
}

} // namespace Vantrel::TRN
