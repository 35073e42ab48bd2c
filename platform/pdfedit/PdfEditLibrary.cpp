/*
 * Offers an id-based interface to a set of PDF documents built on qpdf: a caller creates or loads
 * a document, which becomes the selected one, and then edits, encrypts or saves it. Methods run
 * their work inside Guarded, where a thrown Refused ends the call and the first argument becomes
 * the result. They check arguments, convert units and text, and keep ids and selections in step,
 * while helper functions do the object edits. Origin, unit, file lists and encryption texts belong
 * to the library and outlast a change of document; the selected page, captures, outline ids and
 * pending encryption belong to one document.
 */
#include "platform/pdfedit/PdfEditLibrary.h"

#include "platform/pdfedit/DocumentOutlines.h"
#include "platform/pdfedit/DocumentSettings.h"
#include "platform/pdfedit/EncryptionCarrier.h"
#include "platform/pdfedit/LibraryGuard.h"
#include "platform/pdfedit/PageContent.h"
#include "platform/pdfedit/PageDrawing.h"
#include "platform/pdfedit/PageEditing.h"
#include "platform/pdfedit/PageListText.h"
#include "platform/pdfedit/PdfEditDocument.h"
#include "platform/pdfedit/WriteDocument.h"
#include "platform/text/Utf.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <new>
#include <random>
#include <stdexcept>

namespace Vantrel::Platform::PdfEdit {

namespace {

// Passwords of the RC4 handlers are PDFDocEncoding bytes.
std::string PasswordBytes(std::u16string_view password) {
    // The UTF-8 step is a second plain copy of the password, so it is wiped before returning. The
    // returned bytes belong to the caller, who has to wipe them with ErasePassword on the normal
    // path and on a throw.
    std::string utf8 = Utf16ToUtf8(password);
    // A character that PDFDocEncoding cannot hold becomes '?' and does not stop the conversion.
    std::string bytes = QUtil::utf8_to_pdf_doc(utf8, '?');
    ErasePassword(utf8);
    return bytes;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw Refused("cannot open " + file.string());
    }
    // The size is taken once, up front, so a file that grows during the read is cut at this
    // length, and one that shrinks fails the gcount check below.
    std::string data(static_cast<std::size_t>(std::filesystem::file_size(file)), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    if (static_cast<std::size_t>(in.gcount()) != data.size()) {
        throw Refused("cannot read " + file.string());
    }
    return data;
}

// A text that cannot be guessed from another one: 128 random bits.
std::u16string NewEncryptionToken() {
    // Each of the 32 digits carries 4 bits, which makes the 128. The mask keeps the index within 0
    // to 15, so the terminating zero of kHex at index 16 is never picked.
    std::random_device random;
    std::u16string token = u"qst-encryption:";
    constexpr char16_t kHex[] = u"0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        token += kHex[random() & 0xF];
    }
    return token;
}

} // namespace

PdfEditLibrary::PdfEditLibrary() = default;
PdfEditLibrary::~PdfEditLibrary() = default;

// Looks up an open document by id and throws on an unknown one, so callers can use the reference
// without a check. The reference holds until RemoveDocument erases that id.
PdfEditDocument& PdfEditLibrary::Document(int id) {
    const auto found = documents.find(id);
    if (found == documents.end()) {
        throw Refused("no document " + std::to_string(id));
    }
    return *found->second;
}

PdfEditDocument& PdfEditLibrary::Selected() {
    // 0 is the mark for no selection; RemoveDocument sets it when the selected document goes.
    if (selectedId == 0) {
        throw Refused("no document is selected");
    }
    return Document(selectedId);
}

// Takes ownership, gives the document the next id and selects it. Ids only count up here, so the
// id of a removed document is not handed out again.
int PdfEditLibrary::AddDocument(std::unique_ptr<PdfEditDocument> document) {
    const int id = nextId++;
    documents.emplace(id, std::move(document));
    selectedId = id;
    return id;
}

int PdfEditLibrary::SelectDocument(int id) {
    return Guarded(0, [&] {
        // Called only for its throw: an unknown id leaves the earlier selection as it was.
        static_cast<void>(Document(id));
        selectedId = id;
        return 1;
    });
}

int PdfEditLibrary::NewDocument() {
    return Guarded(0, [&] { return AddDocument(std::make_unique<PdfEditDocument>()); });
}

// Returns 1 and not the new id, unlike NewDocument; the loaded document is reached through the
// selection. A file that still needs its password is loaded too, in the Locked state, and waits
// for ApplyPassword.
int PdfEditLibrary::LoadFromFile(const std::filesystem::path& file) {
    return Guarded(0, [&] {
        AddDocument(std::make_unique<PdfEditDocument>(file, std::string()));
        return 1;
    });
}

int PdfEditLibrary::SaveToFile(const std::filesystem::path& file) {
    return Guarded(0, [&] {
        auto& document = Selected();
        if (document.Locked()) {
            throw Refused("the document needs its password before it can be saved");
        }
        // Only the pending encryption goes to the writer; loadedEncryption is not consulted here.
        // The pending one is not cleared afterwards, so a second save uses it again.
        WriteDocument(document.Pdf(), file, document.pendingEncryption.get());
        return 1;
    });
}

int PdfEditLibrary::RemoveDocument(int id) {
    return Guarded(0, [&] {
        static_cast<void>(Document(id));
        documents.erase(id);
        // Removing another document keeps the selection. Removing the selected one leaves none,
        // and methods that need a document then refuse until one is selected, created or loaded.
        if (selectedId == id) {
            selectedId = 0;
        }
        return 1;
    });
}

// The fallback is 1, so a call that fails, for example with no document selected, reads as
// encrypted and not as open. The conditional binds more loosely than ||, so both conditions are
// tested together.
int PdfEditLibrary::EncryptionState() {
    return Guarded(1, [&] {
        auto& document = Selected();
        return document.Locked() || document.loadedEncryption ? 1 : 0;
    });
}

// Prepares encryption without touching the document's contents: the carrier is stored as
// pendingEncryption and applied when SaveToFile hands it to the writer. A later call replaces it,
// and a failed one keeps the earlier carrier.
int PdfEditLibrary::Encrypt(std::u16string_view ownerPassword,
                            std::u16string_view userPassword,
                            int strength,
                            int permissions) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // The range is checked before the cast to KeyStrength below, which would accept any
        // integer.
        if (strength != 0 && strength != 1) {
            throw Refused("the key strength must be 0 (40 bits) or 1 (128 bits)");
        }
        std::string owner = PasswordBytes(ownerPassword);
        std::string user = PasswordBytes(userPassword);
        std::shared_ptr<const EncryptionCarrier> carrier;
        // Both password copies have to be wiped whichever way Make ends, so the handler wipes them
        // and rethrows for Guarded to deal with.
        try {
            carrier = EncryptionCarrier::Make(owner, user, static_cast<KeyStrength>(strength),
                                              DecodePermissions(permissions));
        } catch (...) {
            ErasePassword(owner);
            ErasePassword(user);
            throw;
        }
        ErasePassword(owner);
        ErasePassword(user);
        document.pendingEncryption = std::move(carrier);
        return 1;
    });
}

// Answers with 3 for yes and 0 for no. An unknown query number and a failed call also give 0, so 0
// alone does not prove that the query was understood.
int PdfEditLibrary::SecurityQuery(int query) {
    constexpr int kYes = 3;
    return Guarded(0, [&] {
        auto& document = Selected();
        const bool encrypted = document.Locked() || document.loadedEncryption != nullptr;
        switch (query) {
        case 1:
            return document.Locked() ? kYes : 0;
        case 2:
            return encrypted ? kYes : 0;
        case 4:
            // Yes if there is no encryption, if the owner password matched, or if the opened
            // file's own permissions allow it. Locked is tested before the permissions are asked
            // for, so a locked document is never queried through Pdf() here.
            return !encrypted || document.ownerPasswordMatched ||
                           (!document.Locked() && document.Pdf().allowModifyOther())
                       ? kYes
                       : 0;
        default:
            return 0;
        }
    });
}

// Unlocks the selected document and reports which password fitted: 5 when it matched as both owner
// and user, 2 for owner only, 1 otherwise. A wrong password is refused and gives 0.
int PdfEditLibrary::ApplyPassword(std::u16string_view password) {
    return Guarded(0, [&] {
        auto& document = Selected();
        std::string bytes = PasswordBytes(password);
        bool opened = false;
        try {
            opened = document.Unlock(bytes);
        } catch (...) {
            ErasePassword(bytes);
            throw;
        }
        ErasePassword(bytes);
        if (!opened) {
            throw Refused("the password is not right");
        }
        if (document.ownerPasswordMatched && document.userPasswordMatched) {
            return 5;
        }
        return document.ownerPasswordMatched ? 2 : 1;
    });
}

// Hands out a text that stands for the document's encryption, so that it can be put on another
// document without passing the passwords again. Pending encryption goes before the loaded one;
// with neither, the text is empty.
std::u16string PdfEditLibrary::EncryptionText() {
    return Guarded(std::u16string(), [&] {
        auto& document = Selected();
        const auto& carrier =
            document.pendingEncryption ? document.pendingEncryption : document.loadedEncryption;
        if (!carrier) {
            return std::u16string();
        }
        for (const auto& [token, known] : encryptionTexts) {
            // Compares the pointers, not the contents: asking again for the same carrier gives the
            // same text instead of a new token each time.
            if (known == carrier) {
                return token;
            }
        }
        auto token = NewEncryptionToken();
        // The map shares ownership of the carrier, so the text stays usable after the document it
        // came from is removed.
        encryptionTexts.emplace(token, carrier);
        return token;
    });
}

// Counterpart of EncryptionText: puts the carrier behind a known text on the selected document as
// its pending encryption. An empty text drops the pending encryption, and an unknown one changes
// nothing.
int PdfEditLibrary::ApplyEncryptionText(std::u16string_view text) {
    return Guarded(0, [&] {
        auto& document = Selected();
        if (text.empty()) {
            document.pendingEncryption.reset();
            return 1;
        }
        const auto found = encryptionTexts.find(std::u16string(text));
        if (found == encryptionTexts.end()) {
            throw Refused("the encryption text is not known");
        }
        document.pendingEncryption = found->second;
        return 1;
    });
}

// Tests a password against the encryption behind a text. No document has to be selected, since the
// carrier comes from encryptionTexts alone. Match gives 0 for a wrong password, which is turned
// into a refusal.
int PdfEditLibrary::MatchEncryptionPassword(std::u16string_view text,
                                            std::u16string_view password) {
    return Guarded(0, [&] {
        const auto found = encryptionTexts.find(std::u16string(text));
        if (found == encryptionTexts.end()) {
            throw Refused("the encryption text is not known");
        }
        std::string bytes = PasswordBytes(password);
        int result = 0;
        try {
            result = found->second->Match(bytes);
        } catch (...) {
            ErasePassword(bytes);
            throw;
        }
        ErasePassword(bytes);
        if (result == 0) {
            throw Refused("the password is not right");
        }
        return result;
    });
}

std::u16string PdfEditLibrary::GetInformation(int entry) {
    return Guarded(std::u16string(), [&] {
        std::string utf8;
        if (!ReadInformation(Selected().Pdf(), entry, utf8)) {
            throw Refused("no information entry " + std::to_string(entry));
        }
        return Utf8ToUtf16Replacing(utf8);
    });
}

int PdfEditLibrary::SetInformation(int entry, std::u16string_view text) {
    return Guarded(0, [&] {
        if (!WriteInformation(Selected().Pdf(), entry, Utf16ToUtf8(text))) {
            throw Refused("no information entry " + std::to_string(entry));
        }
        return 1;
    });
}

int PdfEditLibrary::SetPageMode(int mode) {
    return Guarded(0, [&] { return WritePageMode(Selected().Pdf(), mode) ? 1 : 0; });
}

int PdfEditLibrary::SetPageLayout(int layout) {
    return Guarded(0, [&] { return WritePageLayout(Selected().Pdf(), layout) ? 1 : 0; });
}

int PdfEditLibrary::SetViewerPreferences(int preference, int value) {
    return Guarded(
        0, [&] { return WriteViewerPreference(Selected().Pdf(), preference, value) ? 1 : 0; });
}

int PdfEditLibrary::SetOpenActionDestination(int page, int zoom) {
    return Guarded(0, [&] { return WriteOpenAction(Selected().Pdf(), page, zoom) ? 1 : 0; });
}

// Works without Guarded, so it has to set lastError on refusal and clear it on success by itself.
// The value is checked before the cast, and a refused one keeps the earlier origin.
int PdfEditLibrary::SetOrigin(int value) {
    if (value != 0 && value != 1) {
        lastError = "the origin must be 0 or 1";
        return 0;
    }
    origin = static_cast<Origin>(value);
    lastError.clear();
    return 1;
}

// The unit applies to lengths passed in and returned from now on, for whichever document is
// selected. Boxes already written stay as they are, because they are stored in points.
int PdfEditLibrary::SetMeasurementUnit(int value) {
    const auto chosen = MeasureUnitFromNumber(value);
    if (!chosen) {
        lastError = "the unit must be 0, 1 or 2";
        return 0;
    }
    unit = *chosen;
    lastError.clear();
    return 1;
}

int PdfEditLibrary::SetTempPath(const std::filesystem::path& folder) {
    return Guarded(0, [&] {
        // The folder has to exist already; it is not created here, and a refusal keeps the earlier
        // one.
        if (!std::filesystem::is_directory(folder)) {
            throw Refused("not a folder: " + folder.string());
        }
        tempFolder = folder;
        return 1;
    });
}

int PdfEditLibrary::AddToFileList(std::u16string_view listName, const std::filesystem::path& file) {
    return Guarded(0, [&] {
        // The first file creates the list. The file is not opened until MergeFileList, so a bad
        // path shows up only there, and a file added twice is merged twice.
        fileLists[std::u16string(listName)].push_back(file);
        return 1;
    });
}

int PdfEditLibrary::ClearFileList(std::u16string_view listName) {
    return Guarded(0, [&] {
        // Erasing a name that has no list is not an error, so this gives 1 as well.
        fileLists.erase(std::u16string(listName));
        return 1;
    });
}

// Joins the listed files, in list order, into one new document and writes it without encryption.
// The target is local: it gets no id and the selection does not change. The list is kept, so it
// can be merged again.
int PdfEditLibrary::MergeFileList(std::u16string_view listName,
                                  const std::filesystem::path& output) {
    // These two live outside the lambda because they are still needed after a throw has left it.
    int merged = 0;
    int listed = 0;
    const int written = Guarded(0, [&] {
        const auto found = fileLists.find(std::u16string(listName));
        if (found == fileLists.end() || found->second.empty()) {
            throw Refused("the file list is empty");
        }
        listed = static_cast<int>(found->second.size());
        PdfEditDocument target;
        for (const auto& file : found->second) {
            // The source is destroyed at the end of each round, while the target is written after
            // the loop, so the copied pages have to stand without it.
            PdfEditDocument source(file, std::string());
            if (source.Locked()) {
                throw Refused("needs a password: " + file.string());
            }
            // Page numbers start at 1, so a source of three pages gives the list 1, 2, 3.
            std::vector<int> pages(static_cast<std::size_t>(source.PageCount()));
            for (std::size_t i = 0; i < pages.size(); ++i) {
                pages[i] = static_cast<int>(i + 1);
            }
            AppendPageCopies(target, source, pages);
            ++merged;
        }
        WriteDocument(target.Pdf(), output, nullptr);
        return merged;
    });
    // The number read before a failure tells the caller how far it got; nothing was written.
    if (written != 0) {
        return written;
    }
    // A failure must never return the full count, as that means success. With 3 files of which the
    // third is locked, merged is 2 and 2 is returned. If all 3 were read but the write failed,
    // merged equals listed and the result is lowered to 2. An empty list gives 0, since max stops
    // it at -1.
    return merged < listed ? merged : std::max(0, listed - 1);
}

int PdfEditLibrary::EmbedFile(std::u16string_view name,
                              const std::filesystem::path& file,
                              std::u16string_view description) {
    return Guarded(0, [&] {
        auto& document = Selected();
        if (name.empty()) {
            throw Refused("an attachment needs a name");
        }
        // Checked before the file is read, so an oversized one is never pulled into memory. A file
        // of exactly the limit is accepted.
        if (std::filesystem::file_size(file) > kMaxEmbeddedFileBytes) {
            throw Refused("the file is too large to embed: " + file.string());
        }
        std::string data = ReadWholeFile(file);
        WriteEmbeddedFile(document.Pdf(), Utf16ToUtf8(name), std::move(data),
                          Utf16ToUtf8(description));
        return 1;
    });
}

int PdfEditLibrary::RemoveEmbeddedFile(std::u16string_view name) {
    return Guarded(0, [&] {
        if (!RemoveEmbeddedFileEntry(Selected().Pdf(), Utf16ToUtf8(name))) {
            throw Refused("no embedded file " + Utf16ToUtf8(name));
        }
        return 1;
    });
}

int PdfEditLibrary::RenameEmbeddedFile(std::u16string_view name, std::u16string_view newName) {
    return Guarded(0, [&] {
        if (newName.empty()) {
            throw Refused("an attachment needs a name");
        }
        RenameEmbeddedFileEntry(Selected().Pdf(), Utf16ToUtf8(name), Utf16ToUtf8(newName));
        return 1;
    });
}

int PdfEditLibrary::PageCount() {
    return Guarded(0, [&] { return Selected().PageCount(); });
}

int PdfEditLibrary::SelectedPage() {
    return Guarded(0, [&] { return Selected().selectedPage; });
}

int PdfEditLibrary::SelectPage(int page) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // Called only for its check: a page number that it rejects ends the call before
        // selectedPage changes.
        static_cast<void>(document.Page(page));
        document.selectedPage = page;
        return 1;
    });
}

double PdfEditLibrary::PageWidth() {
    return Guarded(0.0, [&] {
        auto& document = Selected();
        // Boxes are in points, so dividing gives the caller's unit; SetPageDimensions multiplies
        // by the same factor on the way back.
        return document.MediaBox(document.selectedPage).Width() / PointsPerUnit(unit);
    });
}

double PdfEditLibrary::PageHeight() {
    return Guarded(0.0, [&] {
        auto& document = Selected();
        return document.MediaBox(document.selectedPage).Height() / PointsPerUnit(unit);
    });
}

int PdfEditLibrary::SetPageDimensions(double width, double height) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // The negated comparisons also catch NaN, for which every comparison is false. Infinity
        // passes them and needs the isfinite tests.
        if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
            throw Refused("a page needs a width and a height above 0");
        }
        const PdfRect media = document.MediaBox(document.selectedPage);
        const double scale = PointsPerUnit(unit);
        // The lower left corner stays and the upper right one moves. A box starting at 10, 20 that
        // is set to 100 by 200 points ends at 110, 220. The other page boxes are not adjusted.
        auto box = QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
            media.llx, media.lly, media.llx + width * scale, media.lly + height * scale));
        document.Page(document.selectedPage).replaceKey("/MediaBox", box);
        return 1;
    });
}

int PdfEditLibrary::InsertPages(int position, int count) {
    return Guarded(0, [&] {
        PdfEdit::InsertBlankPages(Selected(), position, count);
        return 1;
    });
}

int PdfEditLibrary::DeletePages(int firstPage, int count) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // The qualification is needed: inside the class, the plain name would find this method and
        // hide the free function.
        PdfEdit::DeletePages(document, firstPage, count);
        // Keeps the selected number within the pages that are left. With page 8 of 10 selected,
        // deleting pages 6 to 10 leaves 5 and selects page 5. The inner max keeps the upper bound
        // from falling below 1, which std::clamp does not allow.
        document.selectedPage =
            std::clamp(document.selectedPage, 1, std::max(1, document.PageCount()));
        return 1;
    });
}

int PdfEditLibrary::MovePage(int position) {
    return Guarded(0, [&] {
        auto& document = Selected();
        PdfEdit::MovePage(document, document.selectedPage, position);
        // The selection follows the moved page to its new number, so a second move acts on the
        // same page.
        document.selectedPage = position;
        return 1;
    });
}

int PdfEditLibrary::PageRotation() {
    return Guarded(0, [&] {
        auto& document = Selected();
        return PageRotationOf(document.Page(document.selectedPage));
    });
}

int PdfEditLibrary::SetPageRotation(int degrees) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // The normalised angle is both tested and stored, while the message quotes the number the
        // caller gave. The new angle replaces the old one and is not added to it.
        const int turned = NormaliseRotation(degrees);
        if (turned % 90 != 0) {
            throw Refused("a page turns by multiples of 90 degrees, not " +
                          std::to_string(degrees));
        }
        document.Page(document.selectedPage)
            .replaceKey("/Rotate", QPDFObjectHandle::newInteger(turned));
        return 1;
    });
}

// Appends copies of all pages of another open document to the selected one. The source stays open
// under its id, and the target stays selected.
int PdfEditLibrary::MergeDocument(int id) {
    return Guarded(0, [&] {
        auto& target = Selected();
        auto& source = Document(id);
        std::vector<int> pages(static_cast<std::size_t>(source.PageCount()));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i] = static_cast<int>(i + 1);
        }
        AppendPageCopies(target, source, pages);
        return 1;
    });
}

int PdfEditLibrary::ExtractPages(int firstPage, int count) {
    return Guarded(0, [&] {
        auto& source = Selected();
        // Bounds the count before the list is allocated. From page 3 with a count of 2, the list
        // becomes 3, 4.
        if (count < 1 || count > source.PageCount()) {
            throw Refused("cannot extract " + std::to_string(count) + " pages");
        }
        std::vector<int> pages(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            pages[static_cast<std::size_t>(i)] = firstPage + i;
        }
        auto extract = std::make_unique<PdfEditDocument>();
        AppendPageCopies(*extract, source, pages);
        // The new document is registered only once the copying has worked; on a throw it is
        // dropped and the source stays selected.
        return AddDocument(std::move(extract));
    });
}

int PdfEditLibrary::CopyPagesToNewDocument(std::u16string_view pageList) {
    return Guarded(0, [&] {
        auto& source = Selected();
        // The page count and the limit per call are handed to the parser, and a text it turns down
        // creates no document.
        const auto pages = ParsePageListText(pageList, source.PageCount(),
                                             static_cast<std::size_t>(kMaxPagesPerCall));
        if (!pages) {
            throw Refused("not a page list of this document: " + Utf16ToUtf8(pageList));
        }
        auto copy = std::make_unique<PdfEditDocument>();
        AppendPageCopies(*copy, source, *pages);
        return AddDocument(std::move(copy));
    });
}

// Turns a page into a form that can be drawn again and removes the page from the document. The
// returned id counts within this document, so it means nothing once another one is selected.
int PdfEditLibrary::Capture(int page, bool cropBox) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // The form has to be taken while the page is still in the document; after removePage the
        // same number would mean the following page.
        CapturedPage capture = CaptureForm(document, page, cropBox);
        document.Pdf().removePage(document.Page(page));
        const int id = document.nextCaptureId++;
        document.captures.emplace(id, std::move(capture));
        // As in DeletePages, the number is kept and not the page: capturing a page before the
        // selected one makes the selection point at the next page, unless the clamp lowers it.
        document.selectedPage =
            std::clamp(document.selectedPage, 1, std::max(1, document.PageCount()));
        return id;
    });
}

int PdfEditLibrary::CapturePage(int page) {
    return Capture(page, false);
}

int PdfEditLibrary::CapturePageWithBox(int page, int keepBox) {
    return Capture(page, keepBox != 0);
}

// Draws a captured page into a rectangle on the selected page, given in the current unit and
// origin. The capture stays in the map, so it can be drawn any number of times and on several
// pages.
int PdfEditLibrary::DrawCapturedPage(
    int captureId, double left, double top, double width, double height) {
    return Guarded(0, [&] {
        auto& document = Selected();
        const auto found = document.captures.find(captureId);
        if (found == document.captures.end()) {
            throw Refused("no captured page " + std::to_string(captureId));
        }
        const PdfRect media = document.MediaBox(document.selectedPage);
        const PdfRect target = RectFromLeftTop(left, top, width, height, unit, origin, media);
        // Transparency is a percentage and the drawing state takes opacity: 25 becomes 0.75.
        // Dividing by 100.0 keeps the fraction.
        if (!DrawForm(document, document.selectedPage, found->second, target,
                      DrawingState{1.0 - transparency / 100.0, underlay})) {
            throw Refused("a captured page is drawn into a rectangle with a width and a height");
        }
        return 1;
    });
}

int PdfEditLibrary::SetCropBox(double left, double top, double width, double height) {
    return Guarded(0, [&] {
        auto& document = Selected();
        const PdfRect media = document.MediaBox(document.selectedPage);
        const PdfRect r = RectFromLeftTop(left, top, width, height, unit, origin, media);
        // Written as a negation so that a NaN size is refused along with zero and negative ones.
        if (!(r.Width() > 0) || !(r.Height() > 0)) {
            throw Refused("a crop box needs a width and a height above 0");
        }
        document.Page(document.selectedPage)
            .replaceKey("/CropBox", QPDFObjectHandle::newArray(
                                        QPDFObjectHandle::Rectangle(r.llx, r.lly, r.urx, r.ury)));
        return 1;
    });
}

namespace {

const char* BoxKey(int box) {
    constexpr const char* kKeys[] = {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"};
    // Keeps the index inside the table: box 1 reads entry 0 and box 5 entry 4, so 4 gives
    // /TrimBox.
    if (box < 1 || box > 5) {
        throw Refused("no page box " + std::to_string(box));
    }
    return kKeys[box - 1];
}

QPDFObjectHandle PageBox(QPDFObjectHandle page, int box) {
    // The media and crop boxes may be inherited from the page tree; the others may not.
    QPDFPageObjectHelper helper(page);
    // The false asks for the value without copying a shared box into the page, so a query leaves
    // the document unchanged. A missing box comes back as null, which fails the isRectangle test
    // of the callers.
    return box <= 2 ? helper.getAttribute(BoxKey(box), false) : page.getKey(BoxKey(box));
}

} // namespace

double PdfEditLibrary::PageBoxValue(int box, int item) {
    return Guarded(0.0, [&] {
        auto& document = Selected();
        auto value = PageBox(document.Page(document.selectedPage), box);
        if (!value.isRectangle()) {
            throw Refused("the page has no such box");
        }
        const auto r = value.getArrayAsRectangle();
        // A PDF rectangle may name any two opposite corners, so they are sorted first: 200 300 0 0
        // becomes 0 0 200 300. Otherwise width and height could come out negative.
        const PdfRect rect{std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx),
                           std::max(r.lly, r.ury)};
        const auto result =
            BoxItem(rect, item, unit, origin, document.MediaBox(document.selectedPage));
        if (!result) {
            throw Refused("no box item " + std::to_string(item));
        }
        return *result;
    });
}

int PdfEditLibrary::HasPageBox(int box) {
    return Guarded(0, [&] {
        auto& document = Selected();
        return PageBox(document.Page(document.selectedPage), box).isRectangle() ? 1 : 0;
    });
}

namespace {

QPDFObjectHandle OutlineItem(PdfEditDocument& document, int outlineId) {
    const auto found = document.outlines.find(outlineId);
    if (found == document.outlines.end()) {
        throw Refused("no outline item " + std::to_string(outlineId));
    }
    return found->second;
}

// The item's id, given on the first meeting; 0 for none.
int OutlineIdOf(PdfEditDocument& document, QPDFObjectHandle item) {
    if (!item.isDictionary()) {
        return 0;
    }
    const auto known = document.outlineIds.find(item.getObjGen());
    if (known != document.outlineIds.end()) {
        return known->second;
    }
    const int id = document.nextOutlineId++;
    // The two maps mirror each other, one from id to item and one from object number to id, and
    // have to change together. The items need to be indirect objects: direct ones all share the
    // object number 0 0 and would get the same id.
    document.outlines.emplace(id, item);
    document.outlineIds.emplace(item.getObjGen(), id);
    return id;
}

// Builds an action dictionary with its type under /S and one text entry. Both names are passed
// with their leading slash, as qpdf expects.
QPDFObjectHandle ActionOf(const char* kind, const char* key, const std::string& utf8) {
    auto action = QPDFObjectHandle::newDictionary();
    action.replaceKey("/S", QPDFObjectHandle::newName(kind));
    action.replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8));
    return action;
}

} // namespace

int PdfEditLibrary::NewOutline(int parent, std::u16string_view title) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // Parent 0 stands for the top level and is passed on as a null object; any other number
        // has to be an id that was handed out before.
        auto parentItem = parent == 0 ? QPDFObjectHandle::newNull() : OutlineItem(document, parent);
        return OutlineIdOf(document,
                           AddOutlineItem(document.Pdf(), parentItem, Utf16ToUtf8(title)));
    });
}

// Starts a walk through the children of an item, or the top level for 0; NextOutline continues it
// until it returns 0. Items loaded with the file get their ids during this walk.
int PdfEditLibrary::FirstOutline(int parent) {
    return Guarded(0, [&] {
        auto& document = Selected();
        auto parentItem = parent == 0 ? QPDFObjectHandle::newNull() : OutlineItem(document, parent);
        return OutlineIdOf(document, FirstOutlineItem(document.Pdf(), parentItem));
    });
}

int PdfEditLibrary::NextOutline(int outlineId) {
    return Guarded(0, [&] {
        auto& document = Selected();
        return OutlineIdOf(document, NextOutlineItem(OutlineItem(document, outlineId)));
    });
}

std::u16string PdfEditLibrary::OutlineTitle(int outlineId) {
    return Guarded(std::u16string(), [&] {
        auto& document = Selected();
        return Utf8ToUtf16Replacing(PdfEdit::OutlineTitle(OutlineItem(document, outlineId)));
    });
}

int PdfEditLibrary::SetOutlineTitle(int outlineId, std::u16string_view title) {
    return Guarded(0, [&] {
        auto& document = Selected();
        PdfEdit::SetOutlineTitle(OutlineItem(document, outlineId), Utf16ToUtf8(title));
        return 1;
    });
}

int PdfEditLibrary::SetOutlineDestination(int outlineId, int page, double position) {
    return Guarded(0, [&] {
        auto& document = Selected();
        auto item = OutlineItem(document, outlineId);
        const PdfRect media = document.MediaBox(page);
        // The position is measured down from the page's top edge whatever the drawing origin:
        // a destination at 0 shows the page from its top.
        const double top =
            std::clamp(media.ury - position * PointsPerUnit(unit), media.lly, media.ury);
        auto destination = QPDFObjectHandle::newArray();
        // The page object goes in, not its number, so the destination still leads to the same page
        // after MovePage has renumbered it.
        destination.appendItem(document.Page(page));
        destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
        // This null and the one after the height stand for left edge and zoom; in an /XYZ
        // destination null keeps the viewer's current value.
        destination.appendItem(QPDFObjectHandle::newNull());
        destination.appendItem(QPDFObjectHandle::newReal(PdfNumber(top)));
        destination.appendItem(QPDFObjectHandle::newNull());
        PdfEdit::SetOutlineDestination(item, destination);
        return 1;
    });
}

int PdfEditLibrary::RemoveOutline(int outlineId) {
    return Guarded(0, [&] {
        auto& document = Selected();
        auto item = OutlineItem(document, outlineId);
        // Runs before the maps are touched, so a throw leaves the id valid. Both entries then go,
        // as a leftover in either would lead to a removed item.
        RemoveOutlineItem(document.Pdf(), item);
        document.outlineIds.erase(item.getObjGen());
        document.outlines.erase(outlineId);
        return 1;
    });
}

int PdfEditLibrary::SetOutlineWebLink(int outlineId, std::u16string_view address) {
    return Guarded(0, [&] {
        auto& document = Selected();
        // The first /URI is the action type, the second the entry that holds the address.
        SetOutlineAction(OutlineItem(document, outlineId),
                         ActionOf("/URI", "/URI", Utf16ToUtf8(address)));
        return 1;
    });
}

int PdfEditLibrary::SetOutlineFileLink(int outlineId, std::u16string_view file) {
    return Guarded(0, [&] {
        auto& document = Selected();
        SetOutlineAction(OutlineItem(document, outlineId),
                         ActionOf("/Launch", "/F", Utf16ToUtf8(file)));
        return 1;
    });
}

} // namespace Vantrel::Platform::PdfEdit
