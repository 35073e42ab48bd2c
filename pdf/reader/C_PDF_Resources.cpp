/*
 * Turns a Resources dictionary into a flat list of named, cached objects and answers lookups by
 * name. The constructor walks the six categories in table order, and each entry goes through
 * LoadCategory and LoadEntry to the caches, which own the result. Find then works on the finished
 * list: colour-space lookups take a path of their own, while others try the list first and then
 * the resources of listed forms and fonts. Order in the list decides which of two equal names is
 * found.
 */
#include "pdf/reader/C_PDF_Resources.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/reader/S_PDF_ResolvedValue.h"

#include <array>
#include <memory>

namespace Vantrel::QST {

namespace {

struct CategoryName {
    std::string_view key;
    PdfResourceKind kind;
};

// The order in which entries are listed (and so found when two categories share a name).
constexpr std::array<CategoryName, 6> kCategories{{
    {"Font", PdfResourceKind::Font},
    {"XObject", PdfResourceKind::XObject},
    {"ColorSpace", PdfResourceKind::ColorSpace},
    {"ExtGState", PdfResourceKind::ExtGState},
    {"Shading", PdfResourceKind::Shading},
    {"Pattern", PdfResourceKind::Pattern},
}};

// Several spellings may lead to one space, such as G and DeviceGray.
struct DeviceName {
    std::string_view name;
    IPDF_ResourceCaches::DeviceSpace space;
};

// "Pattern" alone names no colour space that can be filled with a colour: gray stands in.
constexpr std::array<DeviceName, 7> kDeviceNames{{
    {"DeviceGray", IPDF_ResourceCaches::DeviceSpace::Gray},
    {"G", IPDF_ResourceCaches::DeviceSpace::Gray},
    {"DeviceRGB", IPDF_ResourceCaches::DeviceSpace::RGB},
    {"RGB", IPDF_ResourceCaches::DeviceSpace::RGB},
    {"DeviceCMYK", IPDF_ResourceCaches::DeviceSpace::CMYK},
    {"CMYK", IPDF_ResourceCaches::DeviceSpace::CMYK},
    {"Pattern", IPDF_ResourceCaches::DeviceSpace::Gray},
}};

// A font entry whose value is null is read as a TrueType Times-Roman, so its text still shows
// and converts.
std::unique_ptr<S_PDF_Object> MakeNullFont() {
    // Built with the same entries a font dictionary in a file would have, so the caches can load
    // it like any other font.
    auto font = std::make_unique<S_PDF_Object>();
    font->type = PdfType::Dictionary;
    const auto add = [&font](std::string_view key, std::string_view value) {
        font->AppendEntry(std::make_unique<S_PDF_Object>(PdfType::Name, key),
                          std::make_unique<S_PDF_Object>(PdfType::Name, value));
    };
    add("Type", "Font");
    add("Subtype", "TrueType");
    add("BaseFont", "Times-Roman");
    return font;
}

} // namespace

C_PDF_Resources::C_PDF_Resources(const S_PDF_Object* value,
                                 C_PDF_ObjectResolver& resolver,
                                 IPDF_ResourceCaches* caches,
                                 std::string_view place)
    : resolver(resolver), caches(caches) {
    // LoadEntry uses the caches without a check, so a null one has to stop here. The list stays
    // empty in that case.
    if (value == nullptr || caches == nullptr) {
        return;
    }
    // Direct dictionaries are read where they stand (the value outlives the construction); only
    // references are fetched. The caches copy what they keep.
    const S_PDF_ResolvedValue dictionary = S_PDF_ResolvedValue::Of(value, resolver);
    if (!dictionary.IsDictionary()) {
        return;
    }
    // Passed down so that each category can form its own place from it, and from that the keys of
    // its entries.
    const std::string ownPlace = S_PDF_ResourceKey::ContainerPlace(value, place, "Resources");
    for (const CategoryName& category : kCategories) {
        LoadCategory(*dictionary.value, category.key, category.kind, ownPlace);
    }
}

void C_PDF_Resources::LoadCategory(const S_PDF_Object& dictionary,
                                   std::string_view key,
                                   PdfResourceKind kind,
                                   std::string_view place) {
    // A missing category, or one that is not a dictionary, adds nothing and gives no warning; the
    // other categories are still loaded.
    const S_PDF_Object* value = dictionary.Lookup(key);
    if (value == nullptr) {
        return;
    }
    const S_PDF_ResolvedValue category = S_PDF_ResolvedValue::Of(value, resolver);
    if (!category.Is(PdfType::Dictionary)) {
        return;
    }
    const std::string container = S_PDF_ResourceKey::ContainerPlace(value, place, key);
    // Entries are taken in file order without a check for duplicates. If a name stands twice, both
    // are loaded and listed, and the lookups return the first usable one.
    for (const S_PDF_DictEntry* entry = category.value->entries.get(); entry != nullptr;
         entry = entry->next.get()) {
        if (entry->key != nullptr) {
            LoadEntry(kind, entry->value.get(), entry->key->Text(), container);
        }
    }
}

void C_PDF_Resources::LoadEntry(PdfResourceKind kind,
                                const S_PDF_Object* value,
                                std::string_view name,
                                std::string_view container) {
    std::unique_ptr<S_PDF_Object> nullFont;
    if (kind == PdfResourceKind::Font && (value == nullptr || value->Is(PdfType::Null))) {
        nullFont = MakeNullFont();
        value = nullFont.get();
    }
    const S_PDF_ResourceKey key = S_PDF_ResourceKey::For(value, container, name);
    // Load receives this object while its list is still growing. A lookup made during the call
    // sees the entries loaded before it, for example the fonts while an XObject is loading, but
    // not the later ones.
    S_PDF_CachedResource* object = caches->Load(kind, key, value, *this);
    // An entry the caches could not load is left out, so its name later behaves as if it had not
    // been defined here.
    if (object != nullptr) {
        entries.push_back({std::string(name), kind, object});
    }
}

S_PDF_CachedResource* C_PDF_Resources::Find(std::string_view name,
                                            bool colorSpaceContext,
                                            bool noNestedSearch,
                                            bool xobjectsOnly) {
    // The other two flags have no effect in this context, and nested resources are not searched.
    if (colorSpaceContext) {
        return FindColorSpace(name);
    }
    if (S_PDF_CachedResource* found = FindListed(name, xobjectsOnly)) {
        return found;
    }
    // Leaving before the warning matters for FindNested: a miss in one form is no error while
    // other forms remain to be searched. The outermost call records the name if all of them fail.
    if (noNestedSearch) {
        return nullptr;
    }
    if (S_PDF_CachedResource* found = FindNested(name)) {
        return found;
    }
    resolver.Warnings().Add("resource /" + std::string(name) + " is named but defined nowhere");
    return nullptr;
}

S_PDF_CachedResource* C_PDF_Resources::FindColorSpace(std::string_view name) {
    if (caches == nullptr) {
        return nullptr;
    }
    // Device names win over the document's own entries: a ColorSpace entry called RGB is not
    // reached, because the device space is returned first.
    for (const DeviceName& device : kDeviceNames) {
        if (device.name == name) {
            return caches->DeviceColorSpace(device.space);
        }
    }
    for (const S_NamedEntry& entry : entries) {
        // An entry of the right name that holds no colour space is passed over and the search goes
        // on, so a damaged one ends in the gray fallback below.
        if (entry.kind == PdfResourceKind::ColorSpace && entry.name == name &&
            caches->HoldsColorSpace(*entry.object)) {
            return entry.object;
        }
    }
    resolver.Warnings().Add("colour space /" + std::string(name) +
                            " is unknown; DeviceGray is used");
    return caches->DeviceColorSpace(IPDF_ResourceCaches::DeviceSpace::Gray);
}

S_PDF_CachedResource* C_PDF_Resources::FindListed(std::string_view name, bool xobjectsOnly) const {
    for (const S_NamedEntry& entry : entries) {
        if (entry.name == name && (!xobjectsOnly || entry.kind == PdfResourceKind::XObject)) {
            return entry.object;
        }
    }
    return nullptr;
}

// One level only: the nested dictionaries are searched with the nested search off, so a form
// that lists itself cannot send the search round for ever.
S_PDF_CachedResource* C_PDF_Resources::FindNested(std::string_view name) const {
    // All XObjects are searched before any font, although fonts stand first in the list. With font
    // F1 and form Fm1 both defining the name, the one in Fm1 is returned.
    for (const PdfResourceKind kind : {PdfResourceKind::XObject, PdfResourceKind::Font}) {
        for (const S_NamedEntry& entry : entries) {
            if (entry.kind != kind) {
                continue;
            }
            C_PDF_Resources* nested = entry.object->NestedResources();
            // An entry may have no resources of its own, or share this very object, whose list has
            // already been searched.
            if (nested == nullptr || nested == this) {
                continue;
            }
            if (S_PDF_CachedResource* found = nested->Find(name, false, true, false)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace Vantrel::QST
