#include "pdf/reader/S_PDF_Action.h"

#include "pdf/reader/PdfTextString.h"

namespace Vantrel::QST {
namespace {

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

} // namespace

S_PDF_LaunchFile ConvertLaunchPath(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver) {
    S_PDF_LaunchFile launch;
    launch.file = S_PDF_ResolvedValue::Of(value, resolver);
    if (const S_PDF_Object* text = PathString(launch.file)) {
        launch.path = LocalPath(DecodePdfTextString(text->Payload()));
    }
    return launch;
}

S_PDF_Action S_PDF_Action::Read(const S_PDF_Object* value,
                                C_PDF_ObjectResolver& resolver,
                                const S_PDF_DestinationLookup& lookup) {
    S_PDF_Action action;
    action.dictionary = S_PDF_ResolvedValue::Of(value, resolver);
    if (!action.dictionary.IsDictionary()) {
        action.dictionary = {};
        return action;
    }
    const std::string_view kind = action.Kind();
    if (kind == "GoTo") {
        action.destination = S_PDF_Destination::Read(action.Value("D"), resolver, lookup);
    } else if (kind == "GoToR") {
        // A name in a remote destination belongs to the other file: it is not looked up here.
        action.destination = S_PDF_Destination::Read(action.Value("D"), resolver, {});
    } else if (kind == "Launch") {
        action.launchFile = ConvertLaunchPath(action.Value("F"), resolver);
    }
    return action;
}

std::string_view S_PDF_Action::Kind() const {
    const S_PDF_Object* kind = Value("S");
    return kind != nullptr && kind->Is(PdfType::Name) ? kind->Text() : std::string_view{};
}

} // namespace Vantrel::QST
