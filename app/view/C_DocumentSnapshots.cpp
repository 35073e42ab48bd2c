#include "app/view/C_DocumentSnapshots.h"

#include "common/TempFolder.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Vantrel::QST {

namespace {

// A new folder of this process's in the private temporary folder, made exclusively (mkdtemp:
// mode 0700, a fresh name).
std::filesystem::path MakeSnapshotFolder() {
    const std::filesystem::path pattern =
        Common::GetTempFolder() / (std::string("snapshots") + Common::ProcessTag() + "XXXXXX");
    std::string text = pattern.string();
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot make the snapshot folder in " +
                                    Common::GetTempFolder().string());
    }
    return std::filesystem::path(buffer.data());
}

} // namespace

C_DocumentSnapshots::C_DocumentSnapshots(Platform::PdfEdit::PdfEditLibrary& library)
    : library(library), folder(MakeSnapshotFolder()) {}

C_DocumentSnapshots::~C_DocumentSnapshots() {
    if (libraryHandle != 0) {
        library.RemoveDocument(libraryHandle);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::filesystem::path C_DocumentSnapshots::SlotFile(std::int32_t slot) const {
    return folder / ("slot" + std::to_string(slot) + ".pdf");
}

bool C_DocumentSnapshots::Fail(std::string what) {
    lastError = std::move(what);
    if (!library.LastError().empty()) {
        lastError += ": " + library.LastError();
    }
    return false;
}

bool C_DocumentSnapshots::SelectOwn() {
    if (libraryHandle == 0 || library.SelectDocument(libraryHandle) == 0) {
        return Fail("the document is not open in the PDF editing library");
    }
    return true;
}

bool C_DocumentSnapshots::Load(const std::filesystem::path& file, const std::string& given) {
    if (library.LoadFromFile(file) == 0) {
        return Fail("Unable to load file in PDF library!");
    }
    const std::int32_t loadedId = library.SelectedDocument();
    constexpr int kYes = 3;
    S_Encryption encryption;
    encryption.userPasswordSet = library.SecurityQuery(1) == kYes;
    // A file that needs its open password stays locked until it is given. An encrypted file is
    // opened with the given password (empty for one that opens without) to learn what it
    // opens.
    if (library.SecurityQuery(2) == kYes) {
        std::u16string typed = Platform::Utf8ToUtf16Replacing(given);
        const int match = library.ApplyPassword(typed);
        std::fill(typed.begin(), typed.end(), u'\0');
        if (match == 0) {
            Fail("the PDF editing library refused the password");
            library.RemoveDocument(loadedId);
            return false;
        }
        encryption.masterPasswordSet = match != 5;
        encryption.text = library.EncryptionText();
    }
    library.AfterLoad();
    // Asked of the file as opened: the snapshots are written without its encryption.
    constexpr int kModifyQuery = 4;
    const bool mayModify = library.SecurityQuery(kModifyQuery) == kYes;
    if (!SaveFirstSlot(file)) {
        Fail("Failed to save temp file");
        library.RemoveDocument(loadedId);
        return false;
    }
    opened = std::move(encryption);
    editsAllowed = mayModify;
    libraryHandle = loadedId;
    currentSlot = oldestSlot = newestSlot = 0;
    loaded = true;
    return true;
}

// The document as opened. A file without encryption loads as it stands, so its own bytes are
// the first slot: copying them costs a fraction of writing every object again, which would also
// read the whole file before the first page is shown. An encrypted file is written by the
// library, without its encryption, as every later slot is.
bool C_DocumentSnapshots::SaveFirstSlot(const std::filesystem::path& file) {
    if (library.EncryptionState() != 0) {
        return library.SaveToFile(SlotFile(0)) == 1;
    }
    std::error_code error;
    return std::filesystem::copy_file(file, SlotFile(0), std::filesystem::copy_options::none,
                                      error) &&
           !error;
}

std::optional<std::filesystem::path> C_DocumentSnapshots::SaveEdit() {
    if (!loaded || !SelectOwn()) {
        return std::nullopt;
    }
    const std::int32_t slot = (currentSlot + 1) % kSlotCount;
    if (library.SaveToFile(SlotFile(slot)) != 1) {
        Fail("Failed to save temp file");
        return std::nullopt;
    }
    currentSlot = newestSlot = slot;
    if (slot == oldestSlot) {
        oldestSlot = (oldestSlot + 1) % kSlotCount;
    }
    return SlotFile(slot);
}

std::optional<std::filesystem::path> C_DocumentSnapshots::Undo() {
    if (!CanUndo()) {
        return std::nullopt;
    }
    return MoveTo((currentSlot + kSlotCount - 1) % kSlotCount);
}

std::optional<std::filesystem::path> C_DocumentSnapshots::Redo() {
    if (!CanRedo()) {
        return std::nullopt;
    }
    return MoveTo((currentSlot + 1) % kSlotCount);
}

// Loads the slot's file in place of the library's document; on any failure the old document
// stays loaded and selected and the ring index stays.
std::optional<std::filesystem::path> C_DocumentSnapshots::MoveTo(std::int32_t slot) {
    const std::filesystem::path file = SlotFile(slot);
    if (library.LoadFromFile(file) == 0) {
        Fail("cannot load the snapshot " + file.string());
        library.SelectDocument(libraryHandle);
        return std::nullopt;
    }
    const std::int32_t loadedId = library.SelectedDocument();
    library.RemoveDocument(libraryHandle);
    libraryHandle = loadedId;
    library.SelectDocument(libraryHandle);
    currentSlot = slot;
    return file;
}

bool C_DocumentSnapshots::SaveAs(const std::filesystem::path& target,
                                 std::u16string_view encryptionText) {
    if (!loaded || !SelectOwn()) {
        return false;
    }
    if (!encryptionText.empty() && library.ApplyEncryptionText(encryptionText) == 0) {
        return Fail("cannot encrypt the document");
    }
    // The library writes beside the target and renames, so a failure leaves the target.
    const bool saved = library.SaveToFile(target) == 1;
    if (!saved) {
        Fail("Failed to save file to disk, The destinate file \nis using by another program.");
    }
    // The next slots are written without the encryption again.
    if (!encryptionText.empty()) {
        library.ApplyEncryptionText(u"");
    }
    return saved;
}

bool C_DocumentSnapshots::WritePages(std::int32_t first,
                                     std::int32_t last,
                                     const std::filesystem::path& target) {
    if (!loaded || !SelectOwn()) {
        return false;
    }
    const std::string pages = std::to_string(first) + "-" + std::to_string(last);
    const int copy = library.CopyPagesToNewDocument(Platform::Utf8ToUtf16Replacing(pages));
    if (copy == 0) {
        library.SelectDocument(libraryHandle);
        return Fail("cannot copy pages " + pages);
    }
    const bool saved = library.SaveToFile(target) == 1;
    if (!saved) {
        Fail("cannot write " + target.string());
    }
    library.RemoveDocument(copy);
    library.SelectDocument(libraryHandle);
    return saved;
}

} // namespace Vantrel::QST
