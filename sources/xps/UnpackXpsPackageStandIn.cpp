/*
 * Defines the same two functions without a ZIP reader: unpacking throws at once, and no file is
 * taken for an XPS package.
 */
#include "sources/xps/C_XPS_ConversionSource.h"
#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/UnpackXpsPackage.h"

namespace Vantrel::QST {

void UnpackXpsPackage(const std::filesystem::path&,
                      const std::filesystem::path&,
                      const S_XPS_Limits&) {
    throw C_XPS_Exception("this build reads no ZIP packages");
}

bool IsXpsPackage(const std::filesystem::path&) {
    return false;
}

} // namespace Vantrel::QST
