#include "pdf/render/colour/C_PDF_ColorSpaceCache.h"

#include "common/MessageReporting.h"
#include "convert/model/ConversionOptions.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"

namespace Vantrel::QST {

namespace {

// "Fatal Internal Error #%s.": the product's message for a colour space it cannot read, kept
// so that support can tell the places apart, but shown as a warning since drawing goes on.
constexpr std::uint32_t kInternalErrorMessage = 60;
constexpr QSR::TMessageSeverity kWarning = 2;

} // namespace

C_PDF_ColorSpaceCache::C_PDF_ColorSpaceCache(C_PDF_ObjectResolver& resolver,
                                             const S_PDF_Limits& readerLimits,
                                             const S_PDF_ColourLimits& limits,
                                             const ConversionOptions& options)
    : resolver(resolver), readerLimits(readerLimits), limits(limits), options(options) {}

S_PDF_ColorSpaceEntry* C_PDF_ColorSpaceCache::FindOrAdd(const S_PDF_ResourceKey& key,
                                                        const S_PDF_Object* value) {
    if (value == nullptr) {
        return nullptr;
    }
    if (const auto found = byKey.find(key); found != byKey.end()) {
        return found->second;
    }
    auto entry = std::make_unique<S_PDF_ColorSpaceEntry>();
    if (value->Is(PdfType::Reference)) {
        entry->objectNumber = value->objectNumber;
        entry->generation = value->generation;
    }
    entry->colorSpaceObject = resolver.Resolve(value);
    entry->colorSpace = ParseColorSpace(entry->colorSpaceObject.get());
    S_PDF_ColorSpaceEntry* raw = entry.get();
    entries.push_back(std::move(entry));
    byKey.emplace(key, raw);
    return raw;
}

std::unique_ptr<S_PDF_ColorSpace>
C_PDF_ColorSpaceCache::ParseColorSpace(const S_PDF_Object* object) {
    C_PDF_ColorSpaceParser parser(
        S_PDF_FunctionContext{resolver, readerLimits, limits}, options.bUseBWforUnknownColors,
        [this](std::u16string_view insert, std::string_view what) { Report(insert, what); });
    return parser.Parse(object);
}

void C_PDF_ColorSpaceCache::Report(std::u16string_view insert, std::string_view what) {
    resolver.Warnings().Add(std::string(what) + "; DeviceGray used instead");
    if (reported.insert(std::u16string(insert)).second) {
        Common::ReportMessageWithText(kInternalErrorMessage, insert, kWarning);
    }
}

} // namespace Vantrel::QST
