/*
 * Changes document-wide entries of a PDF held in memory by qpdf; saving is left to the caller.
 * Numbers from the caller are turned into PDF names through fixed tables, and the name is looked
 * up before the document is touched, so a number outside its table changes nothing. The values
 * then go into the trailer's /Info dictionary or the catalog, while embedded files go through
 * qpdf's helpers and the name tree under /Names.
 */
#include "platform/pdfedit/DocumentSettings.h"

#include "platform/pdfedit/PageContent.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <array>
#include <stdexcept>

namespace Vantrel::Platform::PdfEdit {

namespace {

// The position in each of these tables is the number callers pass, so reordering one changes what
// existing calls write. This table and kPreferenceFlags are numbered from 1, the others from 0.
constexpr std::array<const char*, 6> kInformationKeys = {"/Author",   "/Title",   "/Subject",
                                                         "/Keywords", "/Creator", "/Producer"};
constexpr std::array<const char*, 6> kPageModes = {
    "/UseNone", "/UseOutlines", "/UseThumbs", "/FullScreen", "/UseOC", "/UseAttachments"};
constexpr std::array<const char*, 6> kPageLayouts = {"/SinglePage",    "/OneColumn",
                                                     "/TwoColumnLeft", "/TwoColumnRight",
                                                     "/TwoPageLeft",   "/TwoPageRight"};
constexpr std::array<const char*, 6> kPreferenceFlags = {"/HideToolbar",  "/HideMenubar",
                                                         "/HideWindowUI", "/FitWindow",
                                                         "/CenterWindow", "/DisplayDocTitle"};
constexpr std::array<const char*, 4> kFullScreenExitModes = {"/UseNone", "/UseOutlines",
                                                             "/UseThumbs", "/UseOC"};
// The largest zoom viewers accept, in percent.
constexpr int kMaxZoomPercent = 6400;

// `first` is the number of the table's first element. With six names and first 1, number 6 gives
// index 5 and number 7 gives null. The lower bound is tested first, so the subtraction never sees
// a number below `first` and the cast never gets a negative index.
template <std::size_t N>
const char* Entry(const std::array<const char*, N>& table, int number, int first) {
    if (number < first || number - first >= static_cast<int>(N)) {
        return nullptr;
    }
    return table[static_cast<std::size_t>(number - first)];
}

// Without `create` the result may be null or another type, so the caller has to test it. With
// `create`, anything that is not a dictionary is replaced by an empty one.
QPDFObjectHandle InformationDictionary(QPDF& pdf, bool create) {
    auto trailer = pdf.getTrailer();
    auto info = trailer.getKey("/Info");
    if (info.isDictionary() || !create) {
        return info;
    }
    // PDF requires the trailer's /Info to be an indirect reference, so a direct dictionary would
    // not do.
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
    return info;
}

// The returned handle shares the dictionary stored in the catalog, so a key set through it is set
// in the document. Calling this may add the dictionary, so callers check their numbers first.
QPDFObjectHandle ViewerPreferences(QPDF& pdf) {
    auto root = pdf.getRoot();
    auto preferences = root.getKey("/ViewerPreferences");
    if (!preferences.isDictionary()) {
        preferences = QPDFObjectHandle::newDictionary();
        root.replaceKey("/ViewerPreferences", preferences);
    }
    return preferences;
}

} // namespace

bool ReadInformation(QPDF& pdf, int entry, std::string& utf8) {
    const char* key = Entry(kInformationKeys, entry, 1);
    if (key == nullptr) {
        return false;
    }
    // Reading must not add an /Info dictionary, hence false. A missing entry still returns true,
    // with an empty text.
    auto info = InformationDictionary(pdf, false);
    auto value = info.isDictionary() ? info.getKey(key) : QPDFObjectHandle::newNull();
    utf8 = value.isString() ? value.getUTF8Value() : std::string();
    return true;
}

bool WriteInformation(QPDF& pdf, int entry, const std::string& utf8) {
    const char* key = Entry(kInformationKeys, entry, 1);
    if (key == nullptr) {
        return false;
    }
    // An empty text is stored as an empty string; the key is not removed.
    InformationDictionary(pdf, true).replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8));
    return true;
}

bool WritePageMode(QPDF& pdf, int mode) {
    const char* name = Entry(kPageModes, mode, 0);
    if (name == nullptr) {
        return false;
    }
    pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName(name));
    return true;
}

bool WritePageLayout(QPDF& pdf, int layout) {
    const char* name = Entry(kPageLayouts, layout, 0);
    if (name == nullptr) {
        return false;
    }
    pdf.getRoot().replaceKey("/PageLayout", QPDFObjectHandle::newName(name));
    return true;
}

bool WriteViewerPreference(QPDF& pdf, int preference, int value) {
    // Preference 7 stands apart because its value picks a name instead of switching a flag: 0 to 3
    // are taken, 4 is refused.
    if (preference == 7) {
        const char* mode = Entry(kFullScreenExitModes, value, 0);
        if (mode == nullptr) {
            return false;
        }
        ViewerPreferences(pdf).replaceKey("/NonFullScreenPageMode",
                                          QPDFObjectHandle::newName(mode));
        return true;
    }
    const char* key = Entry(kPreferenceFlags, preference, 1);
    if (key == nullptr) {
        return false;
    }
    ViewerPreferences(pdf).replaceKey(key, QPDFObjectHandle::newBool(value != 0));
    return true;
}

bool WriteOpenAction(QPDF& pdf, int page, int zoom) {
    const auto& pages = pdf.getAllPages();
    // Testing for less than 1 first keeps a negative page from becoming a huge unsigned number. A
    // document without pages refuses every page.
    if (page < 1 || static_cast<std::size_t>(page) > pages.size()) {
        return false;
    }
    auto destination = QPDFObjectHandle::newArray();
    destination.appendItem(pages[static_cast<std::size_t>(page - 1)]);
    if (zoom == -1) {
        destination.appendItem(QPDFObjectHandle::newName("/Fit"));
    } else if (zoom == -2) {
        destination.appendItem(QPDFObjectHandle::newName("/FitH"));
        // The null stands for the top coordinate and leaves the vertical position as it is.
        destination.appendItem(QPDFObjectHandle::newNull());
    } else if (zoom >= 0 && zoom <= kMaxZoomPercent) {
        // A zoom of 0 keeps the viewer's zoom, as a null does.
        destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
        // /XYZ takes left, top and zoom in that order; the two nulls keep the current position.
        destination.appendItem(QPDFObjectHandle::newNull());
        destination.appendItem(QPDFObjectHandle::newNull());
        // PDF stores zoom as a factor, so 150 percent becomes 1.5. Dividing by 100.0 keeps the
        // fraction that integer division would drop.
        destination.appendItem(zoom == 0 ? QPDFObjectHandle::newNull()
                                         : QPDFObjectHandle::newReal(PdfNumber(zoom / 100.0)));
    } else {
        // The array is not yet attached to the catalog, so returning here leaves the old open
        // action in place.
        return false;
    }
    pdf.getRoot().replaceKey("/OpenAction", destination);
    return true;
}

void WriteEmbeddedFile(QPDF& pdf,
                       const std::string& name,
                       std::string data,
                       const std::string& description) {
    auto stream = QPDFEFStreamObjectHelper::createEFStream(pdf, data);
    auto spec = QPDFFileSpecObjectHelper::createFileSpec(pdf, name, stream);
    if (!description.empty()) {
        spec.setDescription(description);
    }
    // The name is both the key in the name tree and the file name in the specification. A file
    // already listed under it is replaced.
    QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(name, spec);
}

bool RemoveEmbeddedFileEntry(QPDF& pdf, const std::string& name) {
    return QPDFEmbeddedFileDocumentHelper(pdf).removeEmbeddedFile(name);
}

void RenameEmbeddedFileEntry(QPDF& pdf, const std::string& name, const std::string& newName) {
    QPDFEmbeddedFileDocumentHelper files(pdf);
    const auto entry = files.getEmbeddedFile(name);
    if (!entry) {
        throw std::invalid_argument("no embedded file " + name);
    }
    // An unchanged name is let through, since it would otherwise collide with its own entry. Both
    // checks come before the first change, so a refused rename leaves the document as it was.
    if (newName != name && files.getEmbeddedFile(newName)) {
        throw std::invalid_argument("an embedded file is already named " + newName);
    }
    // The embedded file's own dictionary stays (annotations may point at it); only its name-tree
    // key moves.
    QPDFObjectHandle object = entry->getObjectHandle();
    QPDFFileSpecObjectHelper(object).setFilename(newName);
    // The lookup above found an entry, so both dictionaries on this path exist.
    QPDFNameTreeObjectHelper tree(pdf.getRoot().getKey("/Names").getKey("/EmbeddedFiles"), pdf);
    // The old key must go first: when both names are equal, inserting first would let the removal
    // delete the entry just written.
    static_cast<void>(tree.remove(name));
    static_cast<void>(tree.insert(newName, object));
}

} // namespace Vantrel::Platform::PdfEdit
