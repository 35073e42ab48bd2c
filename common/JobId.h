#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Job ids: sixteen hexadecimal digits that name a print job's record (the key
// "Software\Vantrel\Quillstone\3.0\Jobs\<JobId>") and that a library job carries in its title
// between "#%" marks. The ones made here are upper case; a title's id is accepted in either case.
// Pure functions, safe on any thread.
namespace Vantrel::Common {

inline constexpr std::size_t kJobIdLength = 16;
inline constexpr std::u16string_view kJobIdMarker = u"#%";

// "%08X%04X%04X" of the three parts (only the low 16 bits of the last two are used).
[[nodiscard]] std::u16string
FormatJobId(std::uint32_t first, std::uint32_t second, std::uint32_t third);

// A user's job: the full spooler job number, then 32 random bits, so that ids of two jobs with
// the same number (a reset spooler, another machine's records) still differ.
[[nodiscard]] std::u16string MakeUserJobId(std::uint32_t jobNumber, std::uint32_t random);

// True when every character is one of 0-9, A-F, a-f (an empty text is true).
[[nodiscard]] bool IsHexString(std::u16string_view text);

// True for an id as made here: exactly 16 characters of 0-9 and A-F.
[[nodiscard]] bool IsValidJobId(std::u16string_view text);

// The first "#%<16 hex digits>#%" in a document name; when the text between two marks is not
// an id, the second mark opens the next candidate. nullopt when there is none.
[[nodiscard]] std::optional<std::u16string> FindJobIdInDocName(std::u16string_view docName);

// The record's key below HKEY_CURRENT_USER.
inline constexpr std::u16string_view kJobsKey = u"Software\\Vantrel\\Quillstone\\3.0\\Jobs";
[[nodiscard]] std::u16string JobRecordKey(std::u16string_view jobId);

} // namespace Vantrel::Common
