/*
 * Keeps one in-memory list of recent files for the running frame and mirrors it into numbered
 * profile values, a menu and a range of commands. RecentFiles() builds the list and loads it on
 * first use; AddRecentFile and OpenRecent change it and then save the whole list. Installing the
 * menu drops the old list, finds the placeholder entry and refills the menu from the list each
 * time it opens. A chosen entry comes back as a command id, whose distance from the first id is
 * the index into the list. References from RecentFiles() end when the frame is destroyed or
 * another menu is installed.
 */
#include "app/view/RecentFileList.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellSettings.h"
#include "app/view/ViewerDocuments.h"
#include "common/CWinRegKey.h"
#include "platform/text/Utf.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace Vantrel::QST {

namespace {

// Profile names count from 1 while the list counts from 0: index 0 gives "Recent File 1".
std::u16string ValueName(std::size_t index) {
    std::u16string name = u"Recent File ";
    for (const char c : std::to_string(index + 1)) {
        name += static_cast<char16_t>(c);
    }
    return name;
}

// Normalising works on the path's text alone, so links are not followed; if no absolute path can
// be made, the given one is normalised as it stands.
std::filesystem::path Normal(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return (error ? file : absolute).lexically_normal();
}

constexpr const char* kEntryName = "RecentFileEntry";

// The running frame's list: read again from the profile for every frame.
std::unique_ptr<C_RecentFileList> currentList;

// The menu holding the "Recent File" entry, and that entry (the first file's place).
std::pair<QMenu*, QAction*> RecentPlaceholder(C_QST_Frame& frame) {
    for (QAction* top : frame.menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Recent File")) {
                    return {menu, action};
                }
            }
        }
    }
    return {nullptr, nullptr};
}

// Index 1 with "/d/a&b.pdf" gives "&2 /d/a&&b.pdf". The path is put in last, so a "%1" inside it
// is not taken for a place to fill.
QString EntryText(std::size_t index, const std::filesystem::path& file) {
    // An "&" of the path is shown as itself, not taken as the entry's mnemonic.
    QString path = QString::fromStdString(file.string());
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}

void RefillMenu(C_QST_Frame& frame, QMenu& menu, QAction& placeholder) {
    // Only entries tagged with kEntryName go; the placeholder has no tag and stays as the anchor
    // for the new ones. The loop runs over a copy of the action list, so removing from the menu
    // does not disturb it.
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(kEntryName)) {
            menu.removeAction(action);
            action->deleteLater();
        }
    }
    const std::vector<std::filesystem::path>& entries = RecentFiles().Entries();
    if (entries.empty()) {
        placeholder.setText(QStringLiteral("Recent File"));
        placeholder.setEnabled(false);
        return;
    }
    placeholder.setText(EntryText(0, entries.front()));
    placeholder.setEnabled(true);
    const QList<QAction*> actions = menu.actions();
    const qsizetype at = actions.indexOf(&placeholder);
    // Null when the placeholder is the last action, and insertAction then appends. Inserting each
    // entry before this same action keeps them in list order.
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        auto* action = new QAction(EntryText(i, entries[i]), &menu);
        action->setObjectName(QLatin1String(kEntryName));
        frame.Binder().BindAction(action,
                                  Command::kFirstRecentFile + static_cast<std::uint32_t>(i));
        menu.insertAction(before, action);
    }
}

void OpenRecent(std::size_t index) {
    const std::vector<std::filesystem::path>& entries = RecentFiles().Entries();
    if (index >= entries.size()) {
        return;
    }
    // A copy, because Remove erases the element that entries[index] refers to while the path is
    // still needed for the message.
    const std::filesystem::path file = entries[index];
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        RecentFiles().Remove(file);
        Common::CWinRegKey section = OpenProfileSection();
        RecentFiles().Save(section);
        std::u16string text = Platform::Utf8ToUtf16Replacing(file.string());
        text += u" was not found.";
        ShowErrorMessage(text);
        return;
    }
    static_cast<void>(OpenViewerFile(file));
}

} // namespace

void C_RecentFileList::Load(Common::CWinRegKey& section) {
    entries.clear();
    for (std::size_t i = 0; i < capacity; ++i) {
        std::u16string stored;
        // A gap does not end the reading: later slots are still tried and close up in the list.
        if (!section.ReadString(ValueName(i), stored) || stored.empty()) {
            continue;
        }
        const std::filesystem::path file(Platform::Utf16ToUtf8(stored));
        if (file.is_absolute() &&
            std::find(entries.begin(), entries.end(), file.lexically_normal()) == entries.end()) {
            entries.push_back(file.lexically_normal());
        }
    }
}

void C_RecentFileList::Save(Common::CWinRegKey& section) const {
    for (std::size_t i = 0; i < capacity; ++i) {
        if (i < entries.size()) {
            static_cast<void>(section.WriteString(
                ValueName(i), Platform::Utf8ToUtf16Replacing(entries[i].string())));
        } else {
            // Slots beyond the list are deleted, or a shortened list would get its old tail back
            // at the next Load. With three entries and a capacity of four, values 1 to 3 are
            // written and 4 is deleted.
            static_cast<void>(section.DeleteValue(ValueName(i)));
        }
    }
}

void C_RecentFileList::Add(const std::filesystem::path& file) {
    if (capacity == 0 || file.empty()) {
        return;
    }
    const std::filesystem::path normal = Normal(file);
    // Removing before inserting keeps a path in the list once and moves a reopened file to the
    // front without pushing another out.
    Remove(normal);
    entries.insert(entries.begin(), normal);
    if (entries.size() > capacity) {
        entries.resize(capacity);
    }
}

void C_RecentFileList::Remove(const std::filesystem::path& file) {
    const std::filesystem::path normal = Normal(file);
    std::erase(entries, normal);
}

C_RecentFileList& RecentFiles() {
    if (!currentList) {
        currentList = std::make_unique<C_RecentFileList>();
        Common::CWinRegKey section = OpenProfileSection();
        currentList->Load(section);
    }
    return *currentList;
}

void AddRecentFile(const std::filesystem::path& file) {
    RecentFiles().Add(file);
    Common::CWinRegKey section = OpenProfileSection();
    RecentFiles().Save(section);
}

std::filesystem::path RecentFolder() {
    const std::vector<std::filesystem::path>& entries = RecentFiles().Entries();
    return entries.empty() ? std::filesystem::path() : entries.front().parent_path();
}

void InstallRecentFileMenu(C_QST_Frame& frame) {
    currentList.reset();
    QObject::connect(&frame, &QObject::destroyed, [] { currentList.reset(); });
    frame.OnCommandRange(Command::kFirstRecentFile, Command::kLastRecentFile,
                         [](std::uint32_t id) { OpenRecent(id - Command::kFirstRecentFile); });
    frame.OnUpdate(Command::kFirstRecentFile, [](Ui::CommandUpdate& update) {
        update.Enable(!RecentFiles().Entries().empty());
    });
    // The placeholder is looked up once and its pointer kept, because the first refill may change
    // the "Recent File" text the lookup goes by.
    const std::pair<QMenu*, QAction*> found = RecentPlaceholder(frame);
    QMenu* menu = found.first;
    QAction* placeholder = found.second;
    if (menu == nullptr) {
        return;
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [&frame, menu, placeholder] { RefillMenu(frame, *menu, *placeholder); });
    RefillMenu(frame, *menu, *placeholder);
}

} // namespace Vantrel::QST
