/*
 * Checks that a saved face list comes back unchanged, and that it is dropped once a source, the
 * environment or the file itself is altered. The first tests call FaceListCache directly with the
 * fixture's small set of sources; the later ones go through FontconfigCatalog and compare answers
 * given with a cache file to answers given without one. Several tests set process-wide environment
 * variables, so they cannot share a process with tests running on other threads.
 */
#include "platform/fonts/FaceListCache.h"

#include "platform/fonts/FontconfigCatalog.h"
#include "tests/fixtures/FontconfigFile.h"
#include "tests/fixtures/ScopedEnv.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace Vantrel::Platform::Fonts {
namespace {

namespace fs = std::filesystem;

// std::tie holds references into `face`, so the result must not outlive it. A member left out here
// would be ignored by SameFaces, and its loss in a saved list would go unnoticed.
auto Fields(const InstalledFace& face) {
    return std::tie(face.fullName, face.familyName, face.weight, face.italic, face.inCollection,
                    face.format, face.file, face.faceIndex);
}

bool SameFaces(const std::vector<InstalledFace>& a, const std::vector<InstalledFace>& b) {
    // The sizes must be compared first: std::equal takes no end for `b` and would read past it if
    // `a` were longer.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return Fields(x) == Fields(y); });
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A private folder with one font file, one font folder and one place that does not exist yet.
class FaceListCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qst-facelist-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, which is why `pattern` is a
        // modifiable string and becomes the root only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "fonts");
        WriteFile(root / "fonts" / "a.ttf", "font");
        sources = {root / "fonts", root / "fonts" / "a.ttf", root / "later.conf"};
        // Neither "cache" nor "vantrel" exists yet, so the first Save has to make both.
        cacheFile = root / "cache" / "vantrel" / "installed-faces";
    }
    void TearDown() override { fs::remove_all(root); }

    static std::vector<InstalledFace> SampleFaces(const fs::path& file) {
        InstalledFace plain;
        plain.fullName = u"Liberation Sans";
        plain.familyName = u"Liberation Sans";
        plain.file = file;
        plain.format = FaceFormat::TrueType;
        // Its names and path hold tabs, a line feed and backslashes, which the format itself uses
        // as separators and escape sign, and letters outside ASCII. A round trip therefore covers
        // escaping and the conversion to UTF-8 and back. The file need not exist, as it is not
        // among the sources.
        InstalledFace odd;
        odd.fullName = u"Caf\u00E9\tBold\\ \u4E2D";
        odd.familyName = u"Caf\u00E9\nSans";
        odd.weight = 700;
        odd.italic = true;
        odd.inCollection = true;
        odd.format = FaceFormat::OpenType;
        odd.faceIndex = 3;
        odd.file = "/fonts with\ttab/and\\slash.ttc";
        return {plain, odd};
    }

    fs::path root;
    fs::path cacheFile;
    std::vector<fs::path> sources;
};

TEST_F(FaceListCacheTest, GivesTheSavedFacesWhileNoSourceChanged) {
    const FaceListCache cache(cacheFile);
    EXPECT_FALSE(cache.Load());
    const auto faces = SampleFaces(root / "fonts" / "a.ttf");
    cache.Save(sources, faces);
    const auto loaded = cache.Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameFaces(*loaded, faces));
    // The mask leaves out the set-user, set-group and sticky bits, which can come from the parent
    // folder and do not matter here.
    EXPECT_EQ(fs::status(cacheFile.parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST_F(FaceListCacheTest, AnyChangeOfASourceOrTheEnvironmentDropsTheSavedList) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    // Each case touches a different part of the recorded state. FontFileGrows goes from 4 to 5
    // bytes, so the size alone gives it away; MissingPlaceAppears turns kind 0 into 1, and
    // FontFileRemoved turns 1 into 0.
    const Case cases[] = {
        {"FontFileGrows", [](const fs::path& r) { WriteFile(r / "fonts" / "a.ttf", "font2"); }},
        {"FontFileTouched",
         [](const fs::path& r) {
             const auto file = r / "fonts" / "a.ttf";
             // Size and content stay as they were, so only the modification time can show this
             // change.
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
         }},
        {"FileAddedToFolder", [](const fs::path& r) { WriteFile(r / "fonts" / "b.ttf", "x"); }},
        {"MissingPlaceAppears", [](const fs::path& r) { WriteFile(r / "later.conf", "<x/>"); }},
        {"FontFileRemoved", [](const fs::path& r) { fs::remove(r / "fonts" / "a.ttf"); }},
        {"EnvironmentChanges",
         [](const fs::path&) { ::setenv("FONTCONFIG_PATH", "/elsewhere", 1); }},
    };
    const FaceListCache cache(cacheFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unsetenv("FONTCONFIG_PATH");
        // The case before left its change behind, so the font folder, the missing place and the
        // variable are put back before the next list is saved.
        fs::remove_all(root / "fonts");
        fs::create_directory(root / "fonts");
        WriteFile(root / "fonts" / "a.ttf", "font");
        fs::remove(root / "later.conf");
        cache.Save(sources, SampleFaces(root / "fonts" / "a.ttf"));
        // Without this check, a list that never loads would pass the one after the change.
        ASSERT_TRUE(cache.Load());
        c.change(root);
        EXPECT_FALSE(cache.Load());
    }
    ::unsetenv("FONTCONFIG_PATH");
}

TEST_F(FaceListCacheTest, DamagedFilesAreIgnored) {
    const FaceListCache cache(cacheFile);
    cache.Save(sources, SampleFaces(root / "fonts" / "a.ttf"));
    std::ifstream in(cacheFile, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Has to exceed kMaxFaceNameUnits for the FaceNameTooLong case to mean anything.
    const std::string longName(200, 'n');
    // Start of the first face line; the 1 steps over the line end before it. Lines put in here
    // come after the env and src lines, which still hold, so the inserted line is what Load must
    // refuse.
    const auto faceAt = good.find("\nface\t") + 1;
    // CutShort drops the last 4 bytes, "end" and its line end, and leaves each remaining line
    // valid. FaceFieldMissing has eight fields instead of nine, lacking the file.
    const std::pair<const char*, std::string> cases[] = {
        {"Empty", ""},
        {"OtherHeader", "quillstone-face-list 3" + good.substr(good.find('\n'))},
        {"OlderVersion", "quillstone-face-list 1" + good.substr(good.find('\n'))},
        {"CutShort", good.substr(0, good.size() - 4)},
        {"UnknownLine", good.substr(0, faceAt) + "what\t1\n" + good.substr(faceAt)},
        {"FaceFieldMissing",
         good.substr(0, faceAt) + "face\ta\tb\t400\t0\t0\t0\t0\n" + good.substr(faceAt)},
        {"FaceNameTooLong", good.substr(0, faceAt) + "face\t" + longName +
                                "\tb\t400\t0\t0\t0\t0\t/f.ttf\n" + good.substr(faceAt)},
        {"BadNumber",
         good.substr(0, faceAt) + "face\ta\tb\t4x0\t0\t0\t0\t0\t/f.ttf\n" + good.substr(faceAt)},
        {"FormatOutOfRange",
         good.substr(0, faceAt) + "face\ta\tb\t400\t0\t0\t7\t0\t/f.ttf\n" + good.substr(faceAt)},
        {"RelativeFile",
         good.substr(0, faceAt) + "face\ta\tb\t400\t0\t0\t0\t0\tf.ttf\n" + good.substr(faceAt)},
        {"BadEscape",
         good.substr(0, faceAt) + "face\ta\\q\tb\t400\t0\t0\t0\t0\t/f.ttf\n" + good.substr(faceAt)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        WriteFile(cacheFile, text);
        EXPECT_FALSE(cache.Load());
    }
    // Pads the file with zero bytes to one byte more than the 16 MiB limit, which ReadBounded
    // refuses from the size alone.
    fs::resize_file(cacheFile, FaceListCache::kMaxFileBytes + 1);
    EXPECT_FALSE(cache.Load());
}

TEST_F(FaceListCacheTest, ASaveThatCannotBeWrittenChangesNothing) {
    // With a regular file in the way, create_directories fails and ReplaceFile returns before it
    // writes anything.
    WriteFile(root / "cache", "a file where the folder would go");
    const FaceListCache cache(cacheFile);
    cache.Save(sources, SampleFaces(root / "fonts" / "a.ttf"));
    EXPECT_FALSE(cache.Load());
    EXPECT_TRUE(fs::is_regular_file(root / "cache"));
}

TEST_F(FaceListCacheTest, TheDefaultCatalogGivesTheSameFacesFromItsSavedList) {
    // An empty path turns the cache off, so `fresh` cannot come from a saved list. `first` finds
    // no file and leaves one behind for `second` to answer from; all three must agree, order
    // included.
    const auto fresh = FontconfigCatalog(FaceListCache(fs::path{})).Faces();
    const auto first = FontconfigCatalog(FaceListCache(cacheFile)).Faces();
    ASSERT_TRUE(fs::exists(cacheFile));
    const auto second = FontconfigCatalog(FaceListCache(cacheFile)).Faces();
    EXPECT_TRUE(SameFaces(first, fresh));
    EXPECT_TRUE(SameFaces(second, fresh));
}

std::vector<std::u16string> FullNames(const std::vector<InstalledFace>& faces) {
    std::vector<std::u16string> names;
    for (const auto& face : faces) {
        names.push_back(face.fullName);
    }
    return names;
}

// Tells whether the cache file was saved again, counting on a save to put a new file in place of
// the old one instead of writing into it. 0 stands for a file that is not there.
ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The default catalog's saved list stands for its font folders, not for every font file: each
// way a package manager changes the installed fonts must still give the list fontconfig gives.
TEST_F(FaceListCacheTest, TheSavedListOfTheDefaultCatalogFollowsInstalledFonts) {
    // The test needs the Liberation fonts in this folder; copy_file throws when they are missing.
    const fs::path liberation = "/usr/share/fonts/truetype/liberation2";
    const fs::path fonts = root / "installed";
    // The configuration's folder is one of the list's sources: it lies apart from the caches.
    fs::create_directory(root / "config");
    const fs::path config = root / "config" / "fonts.conf";
    Testing::WriteFontconfigFile(config, {fonts}, root / "fc-cache");
    // FONTCONFIG_FILE names the configuration fontconfig loads, so the catalogs below use this one
    // and not the machine's.
    const Testing::ScopedEnv pinned("FONTCONFIG_FILE", config.string());
    // Files are put in place the way dpkg does it: written beside, then renamed over.
    const auto install = [&](const char* from, const char* as) {
        fs::copy_file(liberation / from, fonts / "new.tmp");
        // A rename changes the folder's modification time even when it replaces an existing name,
        // and that time is part of the folder's src line.
        fs::rename(fonts / "new.tmp", fonts / as);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // FontReplacedByRename puts another font under the name sans.ttf, so the folder lists the same
    // names before and after.
    const Case cases[] = {
        {"FontInstalled", [&] { install("LiberationSerif-Regular.ttf", "serif.ttf"); }},
        {"FontReplacedByRename", [&] { install("LiberationMono-Regular.ttf", "sans.ttf"); }},
        {"FontRemoved", [&] { fs::remove(fonts / "sans.ttf"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fonts);
        fs::create_directory(fonts);
        install("LiberationSans-Regular.ttf", "sans.ttf");
        // Installed folders are old; a change made now must differ from the saved time even on
        // a file system whose clock is coarse.
        fs::last_write_time(fonts, fs::last_write_time(fonts) - std::chrono::hours(1));
        // Makes the next catalog build and save a list for this case's folder instead of meeting
        // the one left by the case before.
        fs::remove(cacheFile);
        const auto before = FontconfigCatalog(FaceListCache(cacheFile)).Faces();
        const ino_t saved = InodeOf(cacheFile);
        ASSERT_NE(saved, 0u);
        EXPECT_EQ(FullNames(FontconfigCatalog(FaceListCache(cacheFile)).Faces()),
                  FullNames(before));
        EXPECT_EQ(InodeOf(cacheFile), saved) << "unchanged fonts are answered from the saved list";

        c.change();
        // The saved list is asked first: a catalog loading fontconfig would rewrite fontconfig's
        // cache, and so change a source, before it.
        const auto afterChange = FontconfigCatalog(FaceListCache(cacheFile)).Faces();
        EXPECT_NE(InodeOf(cacheFile), saved) << "the list was made again and saved";
        const auto fresh = FontconfigCatalog(FaceListCache(fs::path{})).Faces();
        // Guards the case itself: if the change did not alter fontconfig's own answer, the
        // comparisons below could pass with the old list.
        EXPECT_NE(FullNames(fresh), FullNames(before));
        EXPECT_TRUE(SameFaces(afterChange, fresh));
        EXPECT_TRUE(SameFaces(FontconfigCatalog(FaceListCache(cacheFile)).Faces(), fresh));
    }
}

TEST(FaceListCacheFileTest, LiesInTheUsersCacheFolder) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the text getenv pointed to; `saved` is afterwards only
    // compared with null.
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("XDG_CACHE_HOME", "/tmp/cachehome", 1);
    EXPECT_EQ(DefaultFaceListCacheFile(), fs::path("/tmp/cachehome/vantrel/installed-faces"));
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    // The relative XDG_CACHE_HOME is passed over in favour of HOME. Without an absolute HOME the
    // result would be an empty path, so there is nothing to compare.
    if (home != nullptr && home[0] == '/') {
        EXPECT_EQ(DefaultFaceListCacheFile(), fs::path(home) / ".cache/vantrel/installed-faces");
    }
    // A variable that was not set is unset again, not left behind as an empty one.
    if (saved != nullptr) {
        ::setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_CACHE_HOME");
    }
}

} // namespace
} // namespace Vantrel::Platform::Fonts
