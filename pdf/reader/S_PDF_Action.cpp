/*
 * Turns an action dictionary into a plain record of its kind, target and address. Read resolves
 * the dictionary, takes the kind from S and fills in just the members that kind uses, then looks
 * at URI in every case. Both GoToR and Launch find their file string through PathString, but only
 * Launch rewrites it into a local path. Texts are decoded or copied, so the result does not depend
 * on the resolved objects.
 */
#include "pdf/reader/S_PDF_Action.h"

#include "pdf/reader/PdfTextString.h"

namespace Vantrel::QST {
namespace {

// The result is borrowed from file and must be used while file is alive. UF is tried before F, and
// an entry that is no string is passed over.
const S_PDF_Object* PathString(const S_PDF_ResolvedValue& file) {
    if (file.Is(PdfType::String)) {
        return file.value;
    }
    for (const char* key : {"UF", "F"}) {
        const S_PDF_Object* text = file.Lookup(key);
        if (text != nullptr && text->Is(PdfType::String)) {
            return text;
        }
    }
    return nullptr;
}

std::u16string LocalPath(std::u16string path) {
    // The drive form must be recognised before the loop, which replaces the slashes it is
    // recognised by. "/d/docs/report.pdf" becomes "d" + ":\" + "docs\report.pdf".
    const bool drive = path.size() >= 3 && path[0] == u'/' && path[2] == u'/';
    for (char16_t& unit : path) {
        if (unit == u'/') {
            unit = u'\\';
        }
    }
    if (drive) {
        return path.substr(1, 1) + u":\\" + path.substr(3);
    }
    if (!path.empty() && path[0] == u'\\') {
        path.erase(0, 1);
    }
    return path;
}

std::optional<std::u16string> FileText(const S_PDF_ResolvedValue& file) {
    if (const S_PDF_Object* text = PathString(file)) {
        return DecodePdfTextString(text->Payload());
    }
    return std::nullopt;
}

} // namespace

S_PDF_LaunchFile ConvertLaunchPath(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver) {
    S_PDF_LaunchFile launch;
    const auto file = S_PDF_ResolvedValue::Of(value, resolver);
    if (const S_PDF_Object* text = PathString(file)) {
        launch.path = LocalPath(DecodePdfTextString(text->Payload()));
    }
    return launch;
}

S_PDF_Action S_PDF_Action::Read(const S_PDF_Object* value,
                                C_PDF_ObjectResolver& resolver,
                                const S_PDF_DestinationLookup& lookup) {
    S_PDF_Action action;
    const auto dictionary = S_PDF_ResolvedValue::Of(value, resolver);
    if (!dictionary.IsDictionary()) {
        return action;
    }
    const S_PDF_Object* kind = dictionary.Lookup("S");
    if (kind != nullptr && kind->Is(PdfType::Name)) {
        action.kind = kind->Text();
    }
    if (action.kind == "GoTo") {
        action.destination = S_PDF_Destination::Read(dictionary.Lookup("D"), resolver, lookup);
    } else if (action.kind == "GoToR") {
        // A name in a remote destination belongs to the other file: it is not looked up here.
        action.destination = S_PDF_Destination::Read(dictionary.Lookup("D"), resolver, {});
        action.file = FileText(S_PDF_ResolvedValue::Of(dictionary.Lookup("F"), resolver));
    } else if (action.kind == "Launch") {
        // launchFile is set for a Launch action even when F is missing, so a caller has to test
        // its path as well.
        action.launchFile = ConvertLaunchPath(dictionary.Lookup("F"), resolver);
    }
    // Any action's URI entry gives the link its web address, whatever its kind says.
    const auto uri = S_PDF_ResolvedValue::Of(dictionary.Lookup("URI"), resolver);
    if (uri.Is(PdfType::String)) {
        action.uri = uri.value->Text();
    }
    return action;
}

} // namespace Vantrel::QST
