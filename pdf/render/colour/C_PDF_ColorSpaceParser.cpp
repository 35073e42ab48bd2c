/*
 * Builds a colour-space description by recursive descent over PDF objects. Parse picks a route by
 * object type, references are resolved and sent back through Parse, and arrays go by their first
 * element to a method for that family. Those methods call Parse again with a higher depth for a
 * base or an alternate, so one counter bounds the whole recursion. Make creates each space, and
 * Fallback is the shared exit for input without a usable family, base or profile. Resolved copies
 * live in local holders, so pointers into them last only as long as the method that resolved them.
 */
#include "pdf/render/colour/C_PDF_ColorSpaceParser.h"

#include "common/CheckedMath.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/PdfFunctionValues.h"
#include "platform/color/IccProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Vantrel::QST {

namespace Color = Platform::Color;

namespace {

using Space = S_PDF_ColorSpace;

struct NamedType {
    std::string_view name;
    std::int32_t typeCode;
    bool alternateOnly; // names a tint transform's alternate may use, but a space may not
};

// Names are matched exactly, including case, and several spellings share a type code, such as G
// and DeviceGray. CalCMYK keeps its own code here, whereas ParseArray maps an array of that family
// to DeviceCMYK.
constexpr std::array<NamedType, 14> kNames = {{
    {"DeviceGray", Space::kDeviceGray, false},
    {"G", Space::kDeviceGray, false},
    {"null", Space::kDeviceGray, false},
    {"DeviceRGB", Space::kDeviceRGB, false},
    {"RGB", Space::kDeviceRGB, false},
    {"DeviceCMYK", Space::kDeviceCMYK, false},
    {"CMYK", Space::kDeviceCMYK, false},
    {"Pattern", Space::kPattern, false},
    {"CalRGB", Space::kCalRGB, true},
    {"CalGray", Space::kCalGray, true},
    {"CalCMYK", Space::kCalCMYK, true},
    {"DefaultRGB", Space::kDefaultRGB, true},
    {"DefaultCMYK", Space::kDefaultCMYK, true},
    {"DefaultGray", Space::kDefaultGray, true},
}};

// The value, resolved when it is a reference; `holder` keeps a resolved copy alive.
const S_PDF_Object* Deref(const S_PDF_Object* value,
                          C_PDF_ObjectResolver& resolver,
                          std::unique_ptr<S_PDF_Object>& holder) {
    // One step only: what the resolver returns is not examined, so the result can be null or of
    // any type. A direct value leaves the holder untouched.
    if (value != nullptr && value->Is(PdfType::Reference)) {
        holder = resolver.Resolve(value);
        return holder.get();
    }
    return value;
}

// Walks the sibling links from the first child, counting from zero. An index past the end gives
// null, so a short array needs no separate length check.
const S_PDF_Object* Element(const S_PDF_Object& array, std::size_t index) {
    const S_PDF_Object* element = array.firstChild.get();
    for (std::size_t i = 0; element != nullptr && i < index; ++i) {
        element = element->next.get();
    }
    return element;
}

// The lookup data of an Indexed space: a stream's decoded bytes or a string's bytes.
std::vector<std::uint8_t> LookupBytes(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver) {
    std::unique_ptr<S_PDF_Object> holder;
    const S_PDF_Object* lookup = Deref(value, resolver, holder);
    if (lookup == nullptr) {
        return {};
    }
    if (lookup->Is(PdfType::Stream)) {
        return resolver.DecodeStream(*lookup).value_or(std::vector<std::uint8_t>{});
    }
    if (lookup->Is(PdfType::String)) {
        // The bytes are copied out because a resolved string belongs to the local holder, which is
        // destroyed on return.
        const std::span<const std::uint8_t> bytes = lookup->Payload();
        return {bytes.begin(), bytes.end()};
    }
    return {};
}

} // namespace

// Going through here is what gives nested bases and alternates the same black-and-white setting as
// the outer space.
std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::Make(std::int32_t typeCode) const {
    auto space = std::make_unique<S_PDF_ColorSpace>();
    space->typeCode = typeCode;
    space->useBWforUnknownColors = useBWforUnknownColors;
    return space;
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::Fallback(std::u16string_view insert,
                                                                   std::string_view what) {
    // The callback is optional, and calling an empty std::function would throw.
    if (report) {
        report(insert, what);
    }
    return Make(Space::kDeviceGray);
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::Parse(const S_PDF_Object* object,
                                                                int depth) {
    if (object == nullptr) {
        return nullptr;
    }
    // The limit itself is still allowed: with a limit of 4, depths 0 to 4 are parsed and depth 5
    // becomes DeviceGray. This also ends a space that names itself as its own base or alternate.
    if (depth > context.limits.maxColorSpaceNesting) {
        return Fallback(u"13", "colour spaces nested too deeply");
    }
    switch (object->type) {
    case PdfType::Reference:
        return ParseResolved(object, depth);
    case PdfType::Name:
        return ParseName(object->Text(), false);
    case PdfType::Null:
        return Make(Space::kDeviceGray);
    case PdfType::Array:
        return ParseArray(*object, depth);
    default:
        return Fallback(u"12", "colour space that is neither a name nor an array");
    }
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::ParseResolved(const S_PDF_Object* value,
                                                                        int depth) {
    const std::unique_ptr<S_PDF_Object> resolved = context.resolver.Resolve(value);
    // A result that is still a reference is rejected here; handing it back to Parse could bounce
    // between the two methods without end, since the depth does not grow on this path.
    if (resolved->Is(PdfType::Reference)) {
        return Fallback(u"12", "colour space reference that leads nowhere");
    }
    return Parse(resolved.get(), depth);
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::ParseName(std::string_view name,
                                                                    bool asAlternate) {
    for (const NamedType& named : kNames) {
        // A name reserved for alternates is treated as unknown unless the caller is reading a tint
        // alternate, so CalRGB as a plain name is reported and turns grey.
        if (named.name == name && (asAlternate || !named.alternateOnly)) {
            return Make(named.typeCode);
        }
    }
    return Fallback(u"11", "unknown colour space name " + std::string(name));
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::ParseArray(const S_PDF_Object& array,
                                                                     int depth) {
    std::unique_ptr<S_PDF_Object> holder;
    // The family name may itself be a reference, so it is resolved before the comparison.
    const S_PDF_Object* family = Deref(array.firstChild.get(), context.resolver, holder);
    if (family == nullptr || !family->Is(PdfType::Name)) {
        return Fallback(u"12", "colour space array without a family name");
    }
    const std::string_view name = family->Text();
    const S_PDF_Object* second = Element(array, 1);
    if (name == "Pattern") {
        return Make(Space::kPattern);
    }
    if (name == "Lab") {
        return ParseLab(second);
    }
    if (name == "CalGray" || name == "CalRGB") {
        return Make(name == "CalGray" ? Space::kCalGray : Space::kCalRGB);
    }
    if (name == "ICCBased") {
        return ParseICC(second, depth);
    }
    if (name == "Separation" || name == "DeviceN") {
        // The array's own first element is passed, not the resolved name, because ParseTinted and
        // ParseIndexed reach the remaining parameters through its next link.
        return ParseTinted(*array.firstChild,
                           name == "Separation" ? Space::kSeparation : Space::kDeviceN, depth);
    }
    if (name == "Indexed" || name == "I") {
        return ParseIndexed(*array.firstChild, depth);
    }
    if (name == "CalCMYK") {
        return Make(Space::kDeviceCMYK);
    }
    if (name == "Pattern" || name == "DeviceGray" || name == "G" || name == "DeviceRGB" ||
        name == "RGB" || name == "DeviceCMYK" || name == "CMYK") {
        return ParseName(name, false);
    }
    return Fallback(u"12", "unknown colour space family " + std::string(name));
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::ParseLab(const S_PDF_Object* dictionary) {
    // Lab never falls back: a missing dictionary, or an entry of the wrong length, leaves the
    // defaults of S_PDF_ColorSpace in place.
    auto space = Make(Space::kLab);
    std::unique_ptr<S_PDF_Object> holder;
    const S_PDF_Object* dict = Deref(dictionary, context.resolver, holder);
    if (dict == nullptr) {
        return space;
    }
    const auto white = ReadNumberArray(dict->Lookup("WhitePoint"), context.resolver, 3);
    if (white && white->size() == 3) {
        std::copy(white->begin(), white->end(), space->whitePoint.begin());
    }
    const auto range = ReadNumberArray(dict->Lookup("Range"), context.resolver, 4);
    if (range && range->size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            // std::clamp passes NaN through, so it is replaced by 0 before the cast, which would
            // be undefined for it. The cast drops fractions: 99.9 becomes 99, and 300 is first
            // limited to 127.
            const double value = std::clamp((*range)[i], -128.0, 127.0);
            space->labRange[i] = static_cast<std::int32_t>(std::isnan(value) ? 0.0 : value);
        }
    }
    return space;
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::ParseICC(const S_PDF_Object* streamValue,
                                                                   int depth) {
    std::unique_ptr<S_PDF_Object> holder;
    const S_PDF_Object* stream = Deref(streamValue, context.resolver, holder);
    if (stream == nullptr || !stream->Is(PdfType::Stream)) {
        return Fallback(u"12", "ICCBased colour space without a profile stream");
    }
    // A missing or unreadable N becomes 0, which below means that the component count is unknown.
    const std::int32_t n = Common::ClampNarrow<std::int32_t>(
        ReadNumber(stream->Lookup("N"), context.resolver).value_or(0));
    const std::optional<std::vector<std::uint8_t>> bytes = context.resolver.DecodeStream(*stream);
    std::unique_ptr<Color::IccProfile> profile;
    if (bytes) {
        profile = Color::IccProfile::OpenFromMemory(*bytes, context.limits.maxProfileBytes);
    }
    // A profile whose header disagrees with N would misread every colour: use the alternate.
    if (profile && (n == 0 || profile->ComponentCount() == n)) {
        auto space = Make(Space::kICCBased);
        // The count and signature must be read before the next statement, which moves the profile
        // away.
        space->N = profile->ComponentCount();
        space->iccSignature = profile->ColorSpaceSignature();
        space->icc = share ? share(std::move(profile))
                           : std::make_shared<S_PDF_IccTransform>(std::move(profile));
        return space;
    }
    // An explicit alternate wins over a guess from N, and counts as one level of nesting.
    if (const S_PDF_Object* alternate = stream->Lookup("Alternate")) {
        return Parse(alternate, depth + 1);
    }
    switch (n) {
    case 1:
        return Make(Space::kDeviceGray);
    case 3:
        return Make(Space::kDeviceRGB);
    case 4:
        return Make(Space::kDeviceCMYK);
    default:
        return Fallback(u"12", "unreadable ICC profile without an alternate");
    }
}

std::unique_ptr<S_PDF_ColorSpace> C_PDF_ColorSpaceParser::ParseIndexed(const S_PDF_Object& family,
                                                                       int depth) {
    auto space = Make(Space::kIndexed);
    const S_PDF_Object* baseValue = family.next.get();
    space->base = Parse(baseValue, depth + 1);
    // Parse gives null only for a null object, so passing this test also proves that baseValue can
    // be dereferenced below.
    if (!space->base) {
        return Fallback(u"12", "Indexed colour space without a base");
    }
    const S_PDF_Object* hivalValue = baseValue->next.get();
    const double hival = ReadNumber(hivalValue, context.resolver).value_or(0.0);
    const std::vector<std::uint8_t> bytes =
        LookupBytes(hivalValue != nullptr ? hivalValue->next.get() : nullptr, context.resolver);
    const auto c = static_cast<std::size_t>(space->base->ComponentCount());
    // Integer division drops an incomplete last entry: 31 bytes over a three-component base make
    // 10 entries.
    const std::size_t entries = bytes.size() / c;
    // The table has 256 entries and only as many as the lookup data fills.
    const double highest =
        std::min({std::isnan(hival) ? 0.0 : hival, 255.0, static_cast<double>(entries) - 1.0});
    space->hival = static_cast<std::int32_t>(std::max(highest, 0.0));
    // Rows are always four bytes wide whatever the base, so entry i starts at i * 4. For a
    // three-component base, entry 9 takes source bytes 27 to 29 into positions 36 to 38, and
    // position 39 stays 0.
    space->lookup.assign(256 * 4, 0);
    for (std::size_t i = 0; i < std::min<std::size_t>(entries, 256); ++i) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * c), std::min<std::size_t>(c, 4),
                    space->lookup.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
    return space;
}

std::unique_ptr<S_PDF_ColorSpace>
C_PDF_ColorSpaceParser::ParseTinted(const S_PDF_Object& family, std::int32_t typeCode, int depth) {
    auto space = Make(typeCode);
    const S_PDF_Object* names = family.next.get();
    if (names == nullptr) {
        return space;
    }
    std::unique_ptr<S_PDF_Object> holder;
    const S_PDF_Object* colourants = Deref(names, context.resolver, holder);
    // An array counts one component per colourant name, capped by the function limit; anything
    // else, such as the single name of a Separation, counts as 1.
    space->N = colourants->Is(PdfType::Array)
                   ? static_cast<std::int32_t>(std::min<std::size_t>(
                         colourants->ChildCount(),
                         static_cast<std::size_t>(context.limits.maxFunctionComponents)))
                   : 1;
    auto transform = std::make_unique<C_PDF_FunctionSet>(context);
    // N is already set at this point, so a space whose transform fails to load still knows its
    // component count. Load receives the unresolved names element.
    if (!transform->Load(*names)) {
        return space; // painted by the fallback greys
    }
    const S_PDF_Object* alternate = transform->Alternate();
    // A direct name is looked up here because Parse would refuse the names reserved for
    // alternates. A null alternate stays null, since Parse returns null for it.
    space->alternate = alternate != nullptr && alternate->Is(PdfType::Name)
                           ? ParseName(alternate->Text(), true)
                           : Parse(alternate, depth + 1);
    space->tintTransform = std::move(transform);
    return space;
}

} // namespace Vantrel::QST
