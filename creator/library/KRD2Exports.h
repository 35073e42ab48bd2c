#pragma once

#include "creator/library/IZAROdadazo.h"

// The public surface of the creation library qsKRD2 (libqsKRD2.so): four functions with C
// linkage. No exception leaves any of them.
#define QST_KRD2_EXPORT __attribute__((visibility("default")))

extern "C" {

// The callback receives one log line (UTF-16, NUL-terminated); it may be called from several
// threads at once.
using ZV_KRD2_LogFunc = void (*)(const char16_t* line);

// Once per process. productName null: "Vantrel Quillstone 3.0"; tempFolder null or empty: the
// user's private temporary folder's "Vantrel/Quillstone/3.0". A second call is code 11.
QST_KRD2_EXPORT Vantrel::KRD::CError ZV_KRD2_InitLibrary(const char16_t* productName,
                                                         const char16_t* tempFolder);
QST_KRD2_EXPORT Vantrel::KRD::CError ZV_KRD2_CreateInstance(Vantrel::KRD::IZAROdadazo** instance);
QST_KRD2_EXPORT Vantrel::KRD::CError ZV_KRD2_DeleteInstance(Vantrel::KRD::IZAROdadazo* instance);
// Null switches logging off; lines below minimumLevel (0 information, 1 warning, 2 error) are
// dropped, and a level above 2 drops all.
QST_KRD2_EXPORT bool ZV_KRD2_SetLogFunc(ZV_KRD2_LogFunc callback, unsigned minimumLevel);
}
