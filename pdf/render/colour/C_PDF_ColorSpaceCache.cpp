/*
 * Looks colour spaces up by key and, on a miss, resolves the value, parses it and keeps the entry.
 * Each parse gets two callbacks into the cache: Report, which passes failures on, and
 * ShareProfile, which swaps a profile for a transform that may already be in use. Entries are
 * owned by the vector, and the map only points to them.
 */
#include "pdf/render/colour/C_PDF_ColorSpaceCache.h"

#include "common/MessageReporting.h"
#include "convert/model/ConversionOptions.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"

#include <span>
#include <string_view>

namespace Vantrel::QST {

namespace {

// "Fatal Internal Error #%s.": the catalogue's message for a colour space that cannot be read,
// kept so that support can tell the places apart, but shown as a warning since drawing goes on.
constexpr std::uint32_t kInternalErrorMessage = 60;
constexpr QSR::TMessageSeverity kWarning = 2;

// Views the bytes as text without copying, to hash and compare them; the view must not outlive the
// bytes.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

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
    // A hit returns before anything is resolved, so the value passed with a known key is not
    // looked at beyond the null test.
    if (const auto found = byKey.find(key); found != byKey.end()) {
        return found->second;
    }
    auto entry = std::make_unique<S_PDF_ColorSpaceEntry>();
    // The numbers are taken from the unresolved value, since the reference itself is no longer
    // there once it is resolved.
    if (value->Is(PdfType::Reference)) {
        entry->objectNumber = value->objectNumber;
        entry->generation = value->generation;
    }
    entry->colorSpaceObject = resolver.Resolve(value);
    entry->colorSpace = ParseColorSpace(entry->colorSpaceObject.get());
    // Taken before the move; the entry lives on the heap, so the pointer survives growth of the
    // vector.
    S_PDF_ColorSpaceEntry* raw = entry.get();
    entries.push_back(std::move(entry));
    byKey.emplace(key, raw);
    return raw;
}

std::unique_ptr<S_PDF_ColorSpace>
C_PDF_ColorSpaceCache::ParseColorSpace(const S_PDF_Object* object) {
    C_PDF_ColorSpaceParser parser(
        S_PDF_FunctionContext{resolver, readerLimits, limits}, options.bUseBWforUnknownColors,
        [this](std::u16string_view insert, std::string_view what) { Report(insert, what); },
        [this](std::unique_ptr<Platform::Color::IccProfile> profile) {
            return ShareProfile(std::move(profile));
        });
    return parser.Parse(object);
}

std::shared_ptr<S_PDF_IccTransform>
C_PDF_ColorSpaceCache::ShareProfile(std::unique_ptr<Platform::Color::IccProfile> profile) {
    const std::string_view bytes = AsText(profile->Bytes());
    const std::size_t hash = std::hash<std::string_view>{}(bytes);
    // The hash only narrows the search; the bytes decide, as different profiles may share a hash.
    // A lock that gives null means that no space uses that transform any more.
    for (auto [at, end] = transforms.equal_range(hash); at != end; ++at) {
        std::shared_ptr<S_PDF_IccTransform> held = at->second.lock();
        if (held && AsText(held->Profile().Bytes()) == bytes) {
            return held;
        }
    }
    // At 256 entries the expired ones are removed, and if all are still in use the whole map is
    // emptied. Spaces keep their transforms through their own shared pointers; only sharing with
    // later spaces is lost.
    if (transforms.size() >= kMaxSharedProfiles) {
        std::erase_if(transforms, [](const auto& entry) { return entry.second.expired(); });
        if (transforms.size() >= kMaxSharedProfiles) {
            transforms.clear();
        }
    }
    auto shared = std::make_shared<S_PDF_IccTransform>(std::move(profile));
    transforms.emplace(hash, shared);
    return shared;
}

void C_PDF_ColorSpaceCache::Report(std::u16string_view insert, std::string_view what) {
    resolver.Warnings().Add(std::string(what) + "; DeviceGray used instead");
    // The insert text is the key: the second failure with "11" adds a warning to the document but
    // sends no message.
    if (reported.insert(std::u16string(insert)).second) {
        Common::ReportMessageWithText(kInternalErrorMessage, insert, kWarning);
    }
}

} // namespace Vantrel::QST
