#include "pdf/reader/S_PDF_ResourceKey.h"

namespace Vantrel::QST {

namespace {

std::string ReferencePlace(const S_PDF_Object& reference) {
    return "R" + std::to_string(reference.objectNumber) + "." +
           std::to_string(reference.generation);
}

} // namespace

S_PDF_ResourceKey S_PDF_ResourceKey::For(const S_PDF_Object* value,
                                         std::string_view container,
                                         std::string_view name) {
    if (value != nullptr && value->Is(PdfType::Reference)) {
        return {value->objectNumber, value->generation, {}};
    }
    std::string place(container);
    place += '/';
    place += name;
    return {-1, -1, std::move(place)};
}

std::string S_PDF_ResourceKey::ContainerPlace(const S_PDF_Object* value,
                                              std::string_view parentPlace,
                                              std::string_view key) {
    if (value != nullptr && value->Is(PdfType::Reference)) {
        return ReferencePlace(*value);
    }
    std::string place(parentPlace);
    place += '/';
    place += key;
    return place;
}

} // namespace Vantrel::QST
