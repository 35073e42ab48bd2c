/*
 * Prints the fonts a document's pages can reach, by walking each page's resources and then those
 * of the form XObjects inside them. ListResources prints the fonts of one resource dictionary and
 * hands its XObjects to ListForms, which calls ListResources again for each new form. One
 * FontLister serves all pages, so its record of fonts and forms already met spans the document and
 * a shared font is printed only where it is first found.
 */
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"
#include "pdf/render/fonts/C_PDF_Global_Resource_Font.h"
#include "platform/fonts/FontconfigCatalog.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <iostream>
#include <set>
#include <stdexcept>

namespace Vantrel::Probe {
namespace {

using namespace Vantrel::QST;

// Forms nest in forms; eight levels cover real documents and bound hostile ones.
constexpr int kMaxFormDepth = 8;

// Columns are split by single spaces, so an empty one needs a mark or the later ones would seem to
// shift left.
std::string OrDash(std::string_view text) {
    return text.empty() ? std::string("-") : std::string(text);
}

// A Type0 font without a descendant falls through and prints its own subtype alone.
std::string SubtypeText(const S_FixedPosSize_Font& font) {
    if (font.kind == FontKind::Type0 && font.descendant) {
        return OrDash(font.subtype) + "/" + OrDash(font.descendant->subtype);
    }
    return OrDash(font.subtype);
}

class FontLister {
  public:
    FontLister(C_PDF_ObjectResolver& resolver, C_PDF_Global_Resource_Font& manager)
        : resolver(resolver), manager(manager) {}

    // The place is a textual path to the resources, starting at the page; it goes into the font
    // keys. Fonts are listed before forms, so a page's own fonts come ahead of those nested in its
    // XObjects.
    void ListResources(const S_PDF_Object* value, const std::string& place, int depth) {
        const std::unique_ptr<S_PDF_Object> resources = resolver.Resolve(value);
        // Page resources have depth 0 and a form directly on the page 1, so depth 8 is still
        // listed and 9 is not. A form without a resource dictionary also ends here.
        if (!resources->Is(PdfType::Dictionary) || depth > kMaxFormDepth) {
            return;
        }
        const std::string container = S_PDF_ResourceKey::ContainerPlace(value, place, "Resources");
        ListFonts(resources->Lookup("Font"), container);
        ListForms(resources->Lookup("XObject"), container, depth);
    }

  private:
    void ListFonts(const S_PDF_Object* value, const std::string& parent) {
        const std::unique_ptr<S_PDF_Object> fonts = resolver.Resolve(value);
        const std::string container = S_PDF_ResourceKey::ContainerPlace(value, parent, "Font");
        // Anything but a dictionary gives a null first entry, so the loop body never runs.
        for (const S_PDF_DictEntry* entry = fonts->Is(PdfType::Dictionary) ? fonts->entries.get()
                                                                           : nullptr;
             entry != nullptr; entry = entry->next.get()) {
            const S_PDF_ResourceKey key =
                S_PDF_ResourceKey::For(entry->value.get(), container, entry->key->Text());
            // Checked before GetFont, so a font met again on a later page is neither fetched nor
            // printed twice.
            if (seen.contains(key)) {
                continue;
            }
            seen.insert(key);
            const S_FixedPosSize_Font& font = *manager.GetFont(nullptr, key, entry->value.get());
            std::cout << entry->key->Text() << ' ' << SubtypeText(font) << ' '
                      << OrDash(font.baseFont) << ' '
                      << (font.FaceOwner().Embedded() ? "yes" : "no") << ' '
                      << OrDash(font.encodingName) << '\n';
        }
    }

    void ListForms(const S_PDF_Object* value, const std::string& parent, int depth) {
        const std::unique_ptr<S_PDF_Object> xobjects = resolver.Resolve(value);
        const std::string container = S_PDF_ResourceKey::ContainerPlace(value, parent, "XObject");
        for (const S_PDF_DictEntry* entry =
                 xobjects->Is(PdfType::Dictionary) ? xobjects->entries.get() : nullptr;
             entry != nullptr; entry = entry->next.get()) {
            const S_PDF_Object* reference = entry->value.get();
            // A stream is always an indirect object in PDF, so a direct value can't be a form. The
            // emplace fails for a reference already met, which stops a form that lists itself,
            // directly or through another, from recursing.
            if (!reference->Is(PdfType::Reference) ||
                !visitedForms.emplace(reference->objectNumber, reference->generation).second) {
                continue;
            }
            const std::unique_ptr<S_PDF_Object> form = resolver.Resolve(reference);
            const S_PDF_Object* subtype = form->Lookup("Subtype");
            // Images share this dictionary with forms; only forms carry resources to walk.
            if (form->Is(PdfType::Stream) && subtype != nullptr && subtype->IsName("Form")) {
                ListResources(form->Lookup("Resources"),
                              container + "/" + std::string(entry->key->Text()), depth + 1);
            }
        }
    }

    // Orders by object number, then generation, then place, so keys with equal numbers are still
    // told apart by where they were found.
    struct KeyLess {
        bool operator()(const S_PDF_ResourceKey& a, const S_PDF_ResourceKey& b) const {
            return std::tie(a.objectNumber, a.generation, a.place) <
                   std::tie(b.objectNumber, b.generation, b.place);
        }
    };

    C_PDF_ObjectResolver& resolver;
    C_PDF_Global_Resource_Font& manager;
    std::set<S_PDF_ResourceKey, KeyLess> seen;
    // Object number and generation of the XObject references met so far, images included.
    std::set<std::pair<std::int32_t, std::int32_t>> visitedForms;
};

} // namespace

// One line per font of the document, first use first: resource name, subtype (Type0 with its
// descendant's, "Type0/CIDFontType2"), base font, embedded yes/no, encoding ("-" for none).
int RunFontsVerb(std::span<const std::string> args) {
    if (args.size() != 1) {
        throw UsageError("fonts takes one file");
    }
    C_PDF_Document document;
    if (!document.Open(args[0], u"", 1)) {
        throw std::runtime_error("cannot open " + args[0]);
    }
    const Platform::Fonts::FontconfigCatalog catalog;
    const C_PDF_FontEnum installed(catalog.Faces());
    C_PDF_Global_Resource_Font manager(document.Resolver(), document.Limits(), catalog, installed);
    // The lister keeps references to the resolver and the manager, so both must outlive it; being
    // declared later, it is destroyed first.
    FontLister lister(document.Resolver(), manager);
    // Pages count from 1, and the place of page 12 starts as "P12". Pages without a record or
    // resources are passed over.
    for (std::int32_t page = 1; page <= document.pageCount; ++page) {
        const C_PDF_PageTreeNode_or_Page* record = document.GetPage(page, 0);
        if (record != nullptr && record->resourcesValue) {
            lister.ListResources(record->resourcesValue.get(),
                                 std::string("P").append(std::to_string(page)), 0);
        }
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
