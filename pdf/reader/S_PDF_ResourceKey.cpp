/*
 * Builds the names that tell cached resources apart, from object numbers for references and from a
 * slash-separated path for direct values.
 */
#include "pdf/reader/S_PDF_ResourceKey.h"

namespace Vantrel::QST {

std::string ObjectPlace(char kind, std::int32_t objectNumber, std::int32_t generation) {
    // Appended piece by piece: a literal joined to a temporary string trips GCC 12's overlap
    // warning in optimised builds.
    std::string place(1, kind);
    place += std::to_string(objectNumber);
    place += '.';
    place += std::to_string(generation);
    return place;
}

S_PDF_ResourceKey S_PDF_ResourceKey::For(const S_PDF_Object* value,
                                         std::string_view container,
                                         std::string_view name) {
    if (value != nullptr && value->Is(PdfType::Reference)) {
        // The place stays empty, so one object reached from two containers gives equal keys.
        return {value->objectNumber, value->generation, {}};
    }
    std::string place(container);
    place += '/';
    place += name;
    // Container "P3.0/Font" with name "F1" gives the place "P3.0/Font/F1".
    return {-1, -1, std::move(place)};
}

std::string S_PDF_ResourceKey::ContainerPlace(const S_PDF_Object* value,
                                              std::string_view parentPlace,
                                              std::string_view key) {
    // A reference starts a new path, such as "R12.0", whatever the parent; a direct dictionary
    // under "P5.0" with key "Resources" becomes "P5.0/Resources".
    if (value != nullptr && value->Is(PdfType::Reference)) {
        return ObjectPlace('R', value->objectNumber, value->generation);
    }
    std::string place(parentPlace);
    place += '/';
    place += key;
    return place;
}

} // namespace Vantrel::QST
