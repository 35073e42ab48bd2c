/*
 * Chooses a face name for a PDF font in two separate ways. The name mapping tries fixed rules,
 * then scores the installed faces by the words they share with the base name, then tries a few
 * more families; with no answer, the caller's flag decides whether the base name itself is used.
 * The flag fallback needs no match and builds a name from family, weight and slant. Contains is a
 * case-sensitive substring search, so the order of the tests decides names that fit several of
 * them.
 */
#include "pdf/render/fonts/MapBaseFontName.h"

#include "platform/fonts/FaceSubstitute.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace Vantrel::QST {
namespace {

using Platform::Fonts::FaceNamesEqual;

bool Contains(std::u16string_view text, std::u16string_view part) noexcept {
    return text.find(part) != std::u16string_view::npos;
}

std::u16string StyledFamily(std::u16string_view family, bool bold, bool italic) {
    std::u16string name(family);
    name += bold ? u" Bold" : u"";
    name += italic ? u" Italic" : u"";
    return name;
}

// A subset's name starts with six capital letters and a plus sign ("ABCDEF+Times-Bold"); the
// standard names are compared without it.
std::u16string_view WithoutSubsetTag(std::u16string_view base) noexcept {
    // Seven units would be a tag with nothing after it, so such a name stays whole. The size test
    // must come first to make base[6] readable.
    if (base.size() <= 7 || base[6] != u'+') {
        return base;
    }
    const bool tagged = std::all_of(base.begin(), base.begin() + 6,
                                    [](char16_t c) { return c >= u'A' && c <= u'Z'; });
    return tagged ? base.substr(7) : base;
}

// Fixed mappings, tried before any installed face: the standard fourteen and the symbol
// families.
std::optional<std::u16string> FixedRule(std::u16string_view tagged) {
    const std::u16string_view base = WithoutSubsetTag(tagged);
    if (Contains(base, u"ZapfDingbats")) {
        return u"QST/ZapfDingbats";
    }
    constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 8> kExact{{
        {u"Times-Roman", u"Times New Roman"},
        {u"Times-Bold", u"Times New Roman Bold"},
        {u"Times-Italic", u"Times New Roman Italic"},
        {u"Times-BoldItalic", u"Times New Roman Bold Italic"},
        {u"Courier", u"Courier New"},
        {u"Courier-Bold", u"Courier New Bold"},
        {u"Courier-Oblique", u"Courier New Italic"},
        {u"Courier-BoldOblique", u"Courier New Bold Italic"},
    }};
    // Times and Courier names must be equal, not merely contained, so Times-RomanSC falls through
    // to the later stages.
    for (std::size_t i = 0; i < 4; ++i) {
        if (base == kExact[i].first) {
            return std::u16string(kExact[i].second);
        }
    }
    if (Contains(base, u"Helvetica")) {
        return StyledFamily(Contains(base, u"Condensed") ? u"Arial Narrow" : u"Arial",
                            Contains(base, u"Bold"), Contains(base, u"Oblique"));
    }
    for (std::size_t i = 4; i < kExact.size(); ++i) {
        if (base == kExact[i].first) {
            return std::u16string(kExact[i].second);
        }
    }
    // The +Symbol test catches a prefix that was not stripped, such as lower-case abcdef+Symbol.
    // SymbolMT passes by its start, while MTSymbol fits neither test.
    if (Contains(base, u"+Symbol") || base.starts_with(u"Symbol")) {
        return u"Symbol";
    }
    // The numbered families come before the plain one, whose test would accept Wingdings3 as well.
    if (Contains(base, u"Wingdings3") || Contains(base, u"Wingdings.3")) {
        return u"Wingdings 3";
    }
    if (Contains(base, u"Wingdings2") || Contains(base, u"Wingdings.2")) {
        return u"Wingdings 2";
    }
    if (Contains(base, u"Wingdings")) {
        return u"Wingdings";
    }
    return std::nullopt;
}

// Tally of one face against a base name: words found in it and words not found. A score of 0 means
// no match.
struct Score {
    int score = 0;
    int misses = 0;
};

// Index of the first word after a leading MS, MT or MV and a UI that follows it: MS, UI, Gothic
// gives 2. A face named only MS gives 1, which equals the word count, so the caller must check the
// range.
std::size_t FirstSignificantWord(const std::vector<std::u16string>& words) {
    if (words.empty() || !(FaceNamesEqual(words[0], u"MS") || FaceNamesEqual(words[0], u"MT") ||
                           FaceNamesEqual(words[0], u"MV"))) {
        return 0;
    }
    return words.size() > 1 && FaceNamesEqual(words[1], u"UI") ? 2 : 1;
}

// The first significant word must occur in the base name or the face scores nothing; later words
// add to the score or to the misses. For LiberationSerif-Bold, the words Liberation, Serif, Bold
// score 3 with no misses, and Liberation, Serif score 2.
Score ScoreEntry(const C_PDF_FontNameElement& entry, std::u16string_view base) {
    const auto first = FirstSignificantWord(entry.words);
    if (first >= entry.words.size()) {
        return {};
    }
    const auto& word = entry.words[first];
    // RomanC and Berlin would otherwise be found inside RomanCondensed and Berling, which are
    // different names.
    if (!Contains(base, word) || word == u"Italic" ||
        (word == u"RomanC" && Contains(base, u"RomanCondensed")) ||
        (word == u"Berlin" && Contains(base, u"Berling"))) {
        return {};
    }
    Score result{1, 0};
    // Words after the ninth were never looked at.
    const auto last = std::min<std::size_t>(entry.words.size(), 9);
    for (auto i = first + 1; i < last; ++i) {
        ++(Contains(base, entry.words[i]) ? result.score : result.misses);
    }
    return result;
}

// Stops Goudy Stout from winning on fewer misses when the base name lacks Stout. For Goudy-Bold,
// Goudy Heavyface X scores 1 with 2 misses and Goudy Stout 1 with 1, yet the earlier face stays.
bool KeepsEarlier(const C_PDF_FontNameElement& entry, std::u16string_view base) {
    return Contains(entry.fullName, u"Goudy") && Contains(entry.fullName, u"Stout") &&
           Contains(base, u"Goudy") && !Contains(base, u"Stout");
}

const C_PDF_FontNameElement*
BestWordMatch(const C_PDF_FontEnum& installed, std::u16string_view base, Score& bestScore) {
    const C_PDF_FontNameElement* best = nullptr;
    for (const auto& entry : installed.Entries()) {
        // Disabled faces keep their entry but can never be chosen, whatever the base name says.
        if (entry.disabled || Contains(entry.fullName, u"Gothic")) {
            continue;
        }
        const auto score = ScoreEntry(entry, base);
        if (score.score == 0) {
            continue;
        }
        // A higher score wins, then fewer misses; a full tie keeps the face listed first.
        // bestScore has meaning only once best is set.
        const bool better = !best || score.score > bestScore.score ||
                            (score.score == bestScore.score && score.misses < bestScore.misses &&
                             !KeepsEarlier(entry, base));
        if (better) {
            best = &entry;
            bestScore = score;
        }
    }
    return best;
}

// Tried when no installed face matched by words: families whose metrics are known.
std::optional<std::u16string> UnmatchedFamilyRule(std::u16string_view base) {
    // The two Myriad patterns include their subset tags, so this function needs the base name with
    // its tag still on.
    if (Contains(base, u"FuturaMdCnBT") || Contains(base, u"EGEGBF+MyriadMM_700_600_") ||
        Contains(base, u"EGEPGJ+MyriadMM_830_600_")) {
        return u"Arial Bold";
    }
    // The longest name is tested first, since the shorter Frutiger tests would accept it too.
    if (Contains(base, u"Frutiger-BoldItalic")) {
        return u"Arial Bold Italic";
    }
    if (Contains(base, u"Frutiger-Bold")) {
        return u"Arial Bold";
    }
    if (Contains(base, u"Frutiger")) {
        return u"Arial";
    }
    if (Contains(base, u"Sabon")) {
        return StyledFamily(u"Times New Roman", Contains(base, u"Bold"), Contains(base, u"Italic"));
    }
    return std::nullopt;
}

bool KeepBaseName(std::u16string_view base, std::u16string& faceName, bool keepPdfFonts) {
    if (!keepPdfFonts) {
        return false;
    }
    faceName = Platform::Fonts::BoundFaceName(base);
    return true;
}

void BlankOutExtra(std::u16string& base) {
    const auto extra = base.find(u"Extra");
    // Five spaces replace the five letters, so the length is unchanged and this occurrence can no
    // longer count as a word match. MT anywhere in the name prevents the change.
    if (extra != std::u16string::npos && !Contains(base, u"MT")) {
        base.replace(extra, 5, u"     ");
    }
}

} // namespace

bool MapBaseFontName(std::u16string& baseName,
                     std::u16string& faceName,
                     std::u16string* secondFaceName,
                     const C_PDF_FontEnum& installed,
                     bool keepPdfFonts) {
    if (baseName.size() > kMaxBaseFontNameUnits) {
        baseName.resize(kMaxBaseFontNameUnits);
    }
    BlankOutExtra(baseName);
    if (auto face = FixedRule(baseName)) {
        faceName = std::move(*face);
        return true;
    }
    Score score;
    if (const auto* best = BestWordMatch(installed, baseName, score)) {
        // One matched word against two or more misses is too weak for a face with Old among its
        // words, whichever word matched. OldStyle-Regular against Old, English, Text, MT scores 1
        // with 3 misses, so the match is dropped, and UnmatchedFamilyRule is not tried either.
        const bool onlyOld =
            score.score == 1 && score.misses > 1 &&
            std::find(best->words.begin(), best->words.end(), u"Old") != best->words.end();
        if (onlyOld) {
            return KeepBaseName(baseName, faceName, keepPdfFonts);
        }
        faceName = best->fullName;
        if (secondFaceName != nullptr) {
            *secondFaceName = best->faceName;
        }
        return true;
    }
    if (auto face = UnmatchedFamilyRule(baseName)) {
        faceName = std::move(*face);
        return true;
    }
    return KeepBaseName(baseName, faceName, keepPdfFonts);
}

namespace {

// Prefers Brush Script MT, then Freestyle Script, Vladimir Script, the first face with Script in
// its name, and last Times italic. Only Brush Script MT ends the loop early, as a later entry may
// outrank the others. The weight matters only for the Times name.
std::u16string ScriptFace(const C_PDF_FontEnum& installed, bool bold) {
    const std::u16string timesItalic =
        bold ? u"Times New Roman Bold Italic" : u"Times New Roman Italic";
    std::u16string firstScript;
    bool freestyle = false;
    bool vladimir = false;
    for (const auto& entry : installed.Entries()) {
        if (FaceNamesEqual(entry.fullName, u"Brush Script MT")) {
            return entry.fullName;
        }
        if (firstScript.empty() && Contains(entry.fullName, u"Script")) {
            firstScript = entry.fullName;
        }
        freestyle = freestyle || FaceNamesEqual(entry.fullName, u"Freestyle Script");
        vladimir = vladimir || FaceNamesEqual(entry.fullName, u"Vladimir Script");
    }
    if (freestyle) {
        return u"Freestyle Script";
    }
    if (vladimir) {
        return u"Vladimir Script";
    }
    return firstScript.empty() ? timesItalic : firstScript;
}

} // namespace

bool NamesBoldFace(std::u16string_view baseName) noexcept {
    // The tag is removed because the Computer Modern tests look at the start of the name:
    // PHGXPC+CMBX12 must be seen as CMBX12.
    const std::u16string_view name = WithoutSubsetTag(baseName);
    // "Medi" is the bold of faces named in eight letters (NimbusRomNo9L-Medi); a medium weight
    // spelled out is not bold. CMBX and CMB are the bold Computer Modern faces.
    return Contains(name, u"Bold") || Contains(name, u"bold") || Contains(name, u"Black") ||
           Contains(name, u"Heavy") || Contains(name, u"Demi") ||
           (Contains(name, u"Medi") && !Contains(name, u"Medium")) || name.starts_with(u"CMBX") ||
           name.starts_with(u"CMB1");
}

bool NamesItalicFace(std::u16string_view baseName) noexcept {
    const std::u16string_view name = WithoutSubsetTag(baseName);
    // CMBXTI and CMBXSL need tests of their own, as they do not begin with CMTI or CMSL; they also
    // count as bold through CMBX.
    return Contains(name, u"Ital") || Contains(name, u"Oblique") || Contains(name, u"Slant") ||
           name.starts_with(u"CMTI") || name.starts_with(u"CMSL") || name.starts_with(u"CMBXTI") ||
           name.starts_with(u"CMBXSL");
}

bool FallbackFaceByFlags(const S_FontFlags& flags,
                         std::u16string_view baseName,
                         const C_PDF_FontEnum& installed,
                         std::u16string& faceName) {
    const bool bold = flags.forceBold || NamesBoldFace(baseName);
    const bool italic = flags.italic || NamesItalicFace(baseName);
    // The order settles combined flags: symbolic outranks fixed pitch, which outranks script,
    // which outranks serif.
    if (flags.symbolic) {
        // A symbolic font whose name gives a weight or slant is a text face with its own
        // encoding (most embedded TeX fonts): it keeps its style.
        faceName = installed.HasArialUnicode() && !bold && !italic
                       ? std::u16string(u"Arial Unicode MS")
                       : StyledFamily(u"Arial", bold, italic);
    } else if (flags.fixedPitch) {
        faceName = StyledFamily(u"Courier New", bold, italic);
    } else if (!flags.script) {
        faceName = StyledFamily(flags.serif ? u"Times New Roman" : u"Arial", bold, italic);
    } else {
        faceName = ScriptFace(installed, bold);
    }
    return true;
}

} // namespace Vantrel::QST
