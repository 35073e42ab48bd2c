/*
 * Turns an annotation into a link record. Read copies the object identity, returns early for an
 * empty annotation, then fills the rectangle and destination; when an A entry exists it also
 * stores the action. The web address comes last because it is cleaned from the URI bytes of that
 * stored action.
 */
#include "pdf/reader/S_PDF_LinkAnnotation.h"

#include "platform/text/AnsiCodePage.h"

#include <algorithm>
#include <string_view>

namespace Vantrel::QST {
namespace {

// The four numbers keep their order in the array and are not sorted, so x1 can be greater than x2,
// and y1 greater than y2.
void ReadRect(S_PDF_LinkAnnotation& link,
              const S_PDF_Annotation& annotation,
              C_PDF_ObjectResolver& resolver) {
    const auto rect = S_PDF_ResolvedValue::Of(annotation.Value("Rect"), resolver);
    float* const corners[] = {&link.x1, &link.y1, &link.x2, &link.y2};
    for (std::size_t i = 0; i < 4; ++i) {
        *corners[i] = static_cast<float>(ReadNumber(rect.Element(i), resolver));
    }
}

} // namespace

std::u16string CleanLinkUri(std::span<const std::uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string_view ansi(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<std::size_t>(end - bytes.begin()));
    std::u16string uri = Platform::AnsiToUtf16(ansi);
    // Filtering follows the conversion because in a double-byte code page the byte 0x7B can be the
    // second half of a character, not a brace.
    std::erase_if(uri, [](char16_t unit) { return unit < 32 || unit == u'{' || unit == u'}'; });
    return uri;
}

S_PDF_LinkAnnotation S_PDF_LinkAnnotation::Read(const S_PDF_Annotation& annotation,
                                                C_PDF_ObjectResolver& resolver,
                                                const S_PDF_DestinationLookup& lookup) {
    S_PDF_LinkAnnotation link;
    link.objectNumber = annotation.objectNumber;
    link.generation = annotation.generation;
    if (annotation.IsEmpty()) {
        return link;
    }
    ReadRect(link, annotation, resolver);
    link.destination = S_PDF_Destination::Read(annotation.Value("Dest"), resolver, lookup);
    if (const S_PDF_Object* action = annotation.Value("A")) {
        link.action = std::make_unique<S_PDF_Action>(S_PDF_Action::Read(action, resolver, lookup));
        const std::string& bytes = link.action->uri;
        link.uri = CleanLinkUri(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    return link;
}

} // namespace Vantrel::QST
