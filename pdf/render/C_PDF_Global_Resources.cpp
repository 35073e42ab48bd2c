/*
 * Turns PDF resource values into records that the whole document shares. A request enters at Load,
 * which counts nesting and picks a loader by kind; the loaders here look the key up first, and
 * read and file the value only on a miss. Records point at each other with plain pointers into
 * these stores, as a shading pattern does to its shading and graphics state, so a forced release
 * lets the page resources go before it empties anything. Unreadable input gives null or the gray
 * device entry, in most cases with a warning.
 */
#include "pdf/render/C_PDF_Global_Resources.h"

#include "common/CheckedMath.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"
#include "platform/fonts/FontconfigCatalog.h"

#include <array>

namespace Vantrel::QST {

// Counts loads running inside each other (a form's resources naming forms, a Type 3 font's
// resources naming fonts), so a chain of distinct forms cannot exhaust the stack.
class C_PDF_Global_Resources::NestingGuard {
  public:
    explicit NestingGuard(int& depth) : depth(depth) { ++depth; }
    // Runs on every way out of Load, exceptions included, so the count cannot stay raised after a
    // failed load.
    ~NestingGuard() { --depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

  private:
    int& depth;
};

C_PDF_Global_Resources::C_PDF_Global_Resources(C_PDF_ObjectResolver& resolver,
                                               C_PDF_Document& document,
                                               std::int64_t budgetBytes,
                                               const Platform::Fonts::FontCatalog* catalog,
                                               const C_PDF_FontEnum* installed)
    : resolver(resolver), document(document), budgetBytes(budgetBytes), catalog(catalog),
      installed(installed),
      deviceGray(S_PDF_ColorSpaceEntry::MakeDevice(S_PDF_ColorSpace::kDeviceGray)),
      deviceRGB(S_PDF_ColorSpaceEntry::MakeDevice(S_PDF_ColorSpace::kDeviceRGB)),
      deviceCMYK(S_PDF_ColorSpaceEntry::MakeDevice(S_PDF_ColorSpace::kDeviceCMYK)),
      colorSpaces(std::make_unique<C_PDF_ColorSpaceCache>(
          resolver, document.Limits(), colourLimits, document.options)) {
    // The conversion font table belongs to the document; the renderer is what fills it.
    if (!document.fontTable) {
        // Made only when the document has none, so a table that is already there keeps its
        // contents.
        document.fontTable = std::make_unique<S_FixedPosSize_FontTable>();
    }
    // Comes last because the XObject cache made there is given a reference to this object, whose
    // other members are set by now.
    MakeCaches();
}

// Members go in reverse order of declaration, so the font manager is destroyed before the CMap
// downloader and the font catalog it borrows. Reordering the fields in the header would change
// that.
C_PDF_Global_Resources::~C_PDF_Global_Resources() = default;

C_PDF_Document::CachesFactory C_PDF_Global_Resources::Factory(std::int64_t budgetBytes) {
    // The budget is captured by value, so the factory can be kept and called long after this
    // function returned. No fonts are passed, which leaves Fonts to set up the system catalog.
    return [budgetBytes](C_PDF_ObjectResolver& resolver, C_PDF_Document& document) {
        return std::make_unique<C_PDF_Global_Resources>(resolver, document, budgetBytes);
    };
}

void C_PDF_Global_Resources::MakeCaches() {
    // Serves both the constructor, where the stores are still empty, and a forced release. The
    // device entries, colour spaces and shadings are left alone, so pointers to them stay good
    // across a release; pointers to graphics states, fonts, patterns and XObjects do not.
    extGStates.Clear();
    fontManager.reset();
    patterns.Clear();
    xobjects = std::make_unique<C_PDF_XObjectCache>(*this, budgetBytes);
}

void C_PDF_Global_Resources::Warn(const std::string& text) {
    resolver.Warnings().Add(text);
}

S_PDF_CachedResource* C_PDF_Global_Resources::Load(PdfResourceKind kind,
                                                   const S_PDF_ResourceKey& key,
                                                   const S_PDF_Object* value,
                                                   C_PDF_Resources& owner) {
    // Tested before the guard counts this load: with a limit of 2, loads at depth 0 and 1 go ahead
    // and a third one inside them gets null. The caller then has to do without that resource.
    if (nesting >= document.Limits().maxFormNesting) {
        Warn("resources nest deeper than the form nesting limit; the rest is skipped");
        return nullptr;
    }
    const NestingGuard guard(nesting);
    switch (kind) {
    case PdfResourceKind::Font:
        return Fonts().GetFont(&owner, key, value);
    case PdfResourceKind::XObject:
        return xobjects->FindOrLoad(key, value, owner);
    case PdfResourceKind::ColorSpace:
        return LoadColorSpace(key, value);
    case PdfResourceKind::ExtGState:
        return LoadExtGState(key, value);
    case PdfResourceKind::Shading:
        return LoadShading(key, value, key.place);
    case PdfResourceKind::Pattern:
        return LoadPattern(key, value);
    }
    // Reached only by a value that none of the cases names.
    return nullptr;
}

S_PDF_ColorSpaceEntry& C_PDF_Global_Resources::DeviceEntry(DeviceSpace space) {
    switch (space) {
    case DeviceSpace::RGB:
        return *deviceRGB;
    case DeviceSpace::CMYK:
        return *deviceCMYK;
    case DeviceSpace::Gray:
        break;
    }
    return *deviceGray;
}

S_PDF_CachedResource* C_PDF_Global_Resources::DeviceColorSpace(DeviceSpace space) {
    return &DeviceEntry(space);
}

bool C_PDF_Global_Resources::HoldsColorSpace(const S_PDF_CachedResource& entry) const {
    // The cast gives null for a record of another kind, and an entry may exist without a colour
    // space in it; both count as not holding one.
    const auto* space = dynamic_cast<const S_PDF_ColorSpaceEntry*>(&entry);
    return space != nullptr && space->colorSpace != nullptr;
}

C_PDF_Global_Resource_Font& C_PDF_Global_Resources::Fonts() {
    if (fontManager != nullptr) {
        return *fontManager;
    }
    // One missing argument is enough to replace both, since the two must describe the same fonts.
    // The pointers are kept, so a font manager made again after a forced release uses the catalog
    // found the first time.
    if (catalog == nullptr || installed == nullptr) {
        ownCatalog = std::make_unique<Platform::Fonts::FontconfigCatalog>();
        ownInstalled = std::make_unique<C_PDF_FontEnum>(*ownCatalog); // faces read when asked
        catalog = ownCatalog.get();
        installed = ownInstalled.get();
    }
    S_FontSettings settings;
    settings.keepPdfFonts = document.options.bKeepPDFfonts;
    settings.cmapFolders = CMaps::CMapFolders::FromEnvironment();
    // Replacing the downloader is possible here because no font manager exists at this point to
    // borrow the old one. It must be made before the manager, which receives the settings holding
    // its pointer.
    cmapDownloader = std::make_unique<CMaps::CMapDownloadOnDemand>(
        settings.cmapFolders.UserFolder(), document.Limits().maxCMapFileBytes);
    settings.cmapFetcher = cmapDownloader.get();
    fontManager = std::make_unique<C_PDF_Global_Resource_Font>(resolver, document.Limits(),
                                                               *catalog, *installed, settings);
    return *fontManager;
}

S_PDF_ColorSpaceEntry* C_PDF_Global_Resources::LoadColorSpace(const S_PDF_ResourceKey& key,
                                                              const S_PDF_Object* value) {
    return colorSpaces->FindOrAdd(key, value);
}

S_PDF_ExtGState* C_PDF_Global_Resources::LoadExtGState(const S_PDF_ResourceKey& key,
                                                       const S_PDF_Object* value) {
    if (S_PDF_ExtGState* found = extGStates.Find(key)) {
        return found;
    }
    auto state = std::make_unique<S_PDF_ExtGState>();
    // The record owns the resolved dictionary, so it does not depend on the lifetime of the value
    // passed in.
    state->dictionary = resolver.Resolve(value);
    if (!state->dictionary->Is(PdfType::Dictionary)) {
        Warn("a graphics-state dictionary cannot be read and is skipped");
        // Nothing is filed on failure, so the next request for this key reads the value again.
        return nullptr;
    }
    return extGStates.Add(key, std::move(state));
}

C_PDF_Shading* C_PDF_Global_Resources::LoadShading(const S_PDF_ResourceKey& key,
                                                   const S_PDF_Object* value,
                                                   std::string_view place) {
    if (C_PDF_Shading* found = shadings.Find(key)) {
        return found;
    }
    const std::unique_ptr<S_PDF_Object> dictionary = resolver.Resolve(value);
    if (!dictionary->Is(PdfType::Dictionary) && !dictionary->Is(PdfType::Stream)) {
        Warn("a shading cannot be read and is skipped");
        return nullptr;
    }
    // The space gets a key of its own, built from the value as it stands in the dictionary, before
    // any reference is followed. That lets shadings that refer to the same colour space object
    // share one entry.
    const S_PDF_ResourceKey spaceKey =
        S_PDF_ResourceKey::For(dictionary->Lookup("ColorSpace"), place, "ColorSpace");
    S_PDF_ColorSpaceEntry* space = LoadColorSpace(spaceKey, dictionary->Lookup("ColorSpace"));
    if (space == nullptr) {
        Warn("a shading has no colour space; DeviceGray stands in");
        // The fallback is the shared gray entry, still owned by this class; the shading only
        // receives a pointer to it.
        space = deviceGray.get();
    }
    return shadings.Add(key, C_PDF_Shading::Read(*dictionary, key.objectNumber, key.generation,
                                                 space, FunctionContext()));
}

C_PDF_Pattern* C_PDF_Global_Resources::LoadPattern(const S_PDF_ResourceKey& key,
                                                   const S_PDF_Object* value) {
    if (C_PDF_Pattern* found = patterns.Find(key)) {
        return found;
    }
    const std::unique_ptr<S_PDF_Object> dictionary = resolver.Resolve(value);
    const S_PDF_Object* type = dictionary->Lookup("Type");
    // The Type entry is optional: a missing one is accepted, while a different name ends the load
    // without a warning.
    if (type != nullptr && !type->IsName("Pattern")) {
        return nullptr;
    }
    const std::unique_ptr<S_PDF_Object> patternType =
        resolver.Resolve(dictionary->Lookup("PatternType"));
    // A missing or non-integer PatternType becomes 0 and is refused below with the other unknown
    // values; 1 is a tiling pattern and 2 a shading pattern.
    const std::int64_t kind = patternType->GetInteger().value_or(0);
    if (kind != 1 && kind != 2) {
        Warn("a pattern of unknown type is skipped");
        return nullptr;
    }
    std::unique_ptr<C_PDF_Pattern> made;
    if (kind == 1) {
        made = std::make_unique<C_PDF_TilingPattern>();
    } else {
        made = std::make_unique<C_PDF_ShadingPattern>();
    }
    made->objectNumber = key.objectNumber;
    made->generation = key.generation;
    made->patternType = static_cast<std::int32_t>(kind);
    made->SetMatrix(resolver.Resolve(dictionary->Lookup("Matrix")).get());
    // Filed before its own resources are read, so a cell that names its own pattern finds
    // this record instead of reading it again without end.
    C_PDF_Pattern* pattern = patterns.Add(key, std::move(made));
    if (auto* tiling = dynamic_cast<C_PDF_TilingPattern*>(pattern)) {
        ReadTilingPattern(*tiling, *dictionary, key);
    } else {
        ReadShadingPattern(static_cast<C_PDF_ShadingPattern&>(*pattern), *dictionary, key);
    }
    return pattern;
}

void C_PDF_Global_Resources::ReadTilingPattern(C_PDF_TilingPattern& pattern,
                                               const S_PDF_Object& stream,
                                               const S_PDF_ResourceKey& key) {
    // Follows a reference if there is one and gives 0 for an entry that is missing or not an
    // integer.
    const auto integer = [&](std::string_view name) {
        return static_cast<std::int32_t>(
            resolver.Resolve(stream.Lookup(name))->GetInteger().value_or(0));
    };
    pattern.SetTypes(integer("PaintType"), integer("TilingType"));
    pattern.SetBBox(resolver.Resolve(stream.Lookup("BBox")).get());
    pattern.SetStep(resolver.Resolve(stream.Lookup("XStep"))->GetNumber(),
                    resolver.Resolve(stream.Lookup("YStep"))->GetNumber());
    // The place prefixes the keys of direct values inside the pattern. A pattern that is itself
    // direct extends its own place, so "a" becomes "a/T"; an indirect one starts from its object
    // number and generation.
    const std::string place =
        key.place.empty() ? ObjectPlace('T', key.objectNumber, key.generation) : key.place + "/T";
    // Passing this object on makes the cell's resources load through the same caches as those of a
    // page. That can lead back into LoadPattern, so the pattern must already be filed.
    pattern.SetResources(stream.Lookup("Resources"), resolver, *this, place);
    if (!stream.Is(PdfType::Stream)) {
        Warn("a tiling pattern has no content stream and paints nothing");
        return;
    }
    // If decoding fails the pattern stays filed with its matrix, box and resources but receives no
    // content.
    if (const std::optional<std::vector<std::uint8_t>> content = resolver.DecodeStream(stream)) {
        pattern.SetContent(*content);
    }
}

void C_PDF_Global_Resources::ReadShadingPattern(C_PDF_ShadingPattern& pattern,
                                                const S_PDF_Object& dictionary,
                                                const S_PDF_ResourceKey& key) {
    const std::string place =
        key.place.empty() ? ObjectPlace('S', key.objectNumber, key.generation) : key.place + "/S";
    const S_PDF_Object* shadingValue = dictionary.Lookup("Shading");
    // Shading and graphics state are loaded directly and not through Load, so they add no nesting
    // level. Either may end up null, and SetShading is called all the same.
    C_PDF_Shading* shading =
        shadingValue != nullptr
            ? LoadShading(S_PDF_ResourceKey::For(shadingValue, place, "Shading"), shadingValue,
                          place)
            : nullptr;
    const S_PDF_Object* stateValue = dictionary.Lookup("ExtGState");
    S_PDF_ExtGState* state =
        stateValue != nullptr
            ? LoadExtGState(S_PDF_ResourceKey::For(stateValue, place, "ExtGState"), stateValue)
            : nullptr;
    pattern.SetShading(shading, state);
}

S_PDF_ColorSpaceEntry* C_PDF_Global_Resources::FindInlineImageColorSpace(const S_PDF_Object& value,
                                                                         C_PDF_Resources* resources,
                                                                         std::string_view place) {
    if (value.Is(PdfType::Name)) {
        // The short and long device names are matched before the resources are searched, so a
        // resource called "G" or "RGB" cannot replace a device space here.
        const std::string_view name = value.Text();
        if (name == "G" || name == "DeviceGray") {
            return deviceGray.get();
        }
        if (name == "RGB" || name == "DeviceRGB") {
            return deviceRGB.get();
        }
        if (name == "CMYK" || name == "DeviceCMYK") {
            return deviceCMYK.get();
        }
        if (resources == nullptr) {
            return deviceGray.get();
        }
        // The result is null when the name is not found or leads to a record of another type, so
        // callers must be ready for that.
        return dynamic_cast<S_PDF_ColorSpaceEntry*>(resources->Find(name, true));
    }
    if (value.Is(PdfType::Null) || value.Is(PdfType::None)) {
        return deviceGray.get();
    }
    return LoadColorSpace(S_PDF_ResourceKey::For(&value, place, "CS"), &value);
}

S_PDF_ColorSpaceEntry* C_PDF_Global_Resources::FindImageColorSpace(const S_PDF_Object* value,
                                                                   C_PDF_Resources* resources,
                                                                   std::string_view place) {
    // The resolved copy only serves to tell an array from the rest, and lives until this function
    // returns. Names and missing values take the inline image path, which may give null for an
    // unknown name.
    const std::unique_ptr<S_PDF_Object> resolved = resolver.Resolve(value);
    if (!resolved->Is(PdfType::Array)) {
        return FindInlineImageColorSpace(*resolved, resources, place);
    }
    // Uses the original value and not the resolved copy, because the copy no longer shows which
    // object it came from and the key could not be shared.
    S_PDF_ColorSpaceEntry* entry =
        LoadColorSpace(S_PDF_ResourceKey::For(value, place, "ColorSpace"), value);
    return entry != nullptr ? entry : deviceGray.get();
}

ImageRecordPtr C_PDF_Global_Resources::LoadImageCopy(std::int32_t objectNumber,
                                                     std::int32_t generation,
                                                     C_PDF_Resources* resources) {
    std::unique_ptr<S_PDF_XObject> record =
        xobjects->ReadImage(objectNumber, generation, resources);
    if (record == nullptr) {
        return NoImageRecord();
    }
    // Ownership moves to the caller together with the function that deletes the record, so the
    // copy does not depend on the cache and outlives a release.
    return ImageRecordPtr(record.release(), &DeleteImageRecord);
}

bool C_PDF_Global_Resources::ReleaseCaches(bool force,
                                           const std::function<void()>& releasePageResources) {
    // The mild form touches only the XObject cache and hands back that cache's own answer; fonts,
    // patterns and graphics states stay.
    if (!force) {
        return xobjects->TrimToBudget();
    }
    // Must run before the caches are rebuilt, since page resources can still point at records that
    // are about to be destroyed. An empty function is skipped, because calling one would throw.
    if (releasePageResources) {
        releasePageResources();
    }
    MakeCaches();
    return true;
}

} // namespace Vantrel::QST
