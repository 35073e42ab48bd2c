#include "creator/office/COfficeAuto.h"

// Part of the creation library's shared object: when it is loaded, Office documents print
// through LibreOffice.
namespace {

struct S_Registration {
    S_Registration() { Vantrel::KRD::SetOfficeAutoFactory(&Vantrel::Office::CreateOfficeAuto); }
};

const S_Registration registration;

} // namespace
