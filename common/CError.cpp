/*
 * Turns an error code into a static text by bisection over one table sorted by code. A code
 * without a row, such as 6, gets "Unspecified", so the lookup has no failure to report. The
 * overload for a whole record passes on just its code, so EEC and SEC do not influence the text.
 * The returned views point to string literals, which live as long as the program and are never
 * freed.
 */
#include "common/CError.h"

#include <algorithm>
#include <iterator>

namespace Vantrel::TRN {

namespace {

// One row of the table. The code is kept as a plain 32-bit integer, and the lookup converts the
// wanted code to the same type before comparing.
struct ErrorText {
    std::int32_t code;
    std::u16string_view text;
};

// Sorted by code.
constexpr ErrorText kErrorTexts[] = {
    {0, u"No error"},
    {1, u"Unknown error"},
    {2, u"Not enough memory to complete operation"},
    {3, u"Wrong value for one or more parameters passed"},
    {4, u"Operation was aborted by the caller"},
    {5, u"Operation was skipped"},
    {7, u"Unspecified internal error"},
    {8, u"Internal inconsistency"},
    {9, u"ZAROdadazo library is not initialized"},
    {10, u"Access denied to protected or uninitialized object"},
    {11, u"ZAROdadazo library was already initialized"},
    {12, u"No GhostScript found"},
    {13, u"Cannot load QuickPDF library"},
    {14, u"Cannot create class instance, limit reached"},
    {15, u"Document has unknown type (no extension)"},
    {1000, u"Cannot create file"},
    {1001, u"File IO error"},
    {1002, u"Cannot copy file"},
    {1003, u"Cannot save file"},
    {1004, u"Cannot open file"},
    {1005, u"File is damaged or of the wrong format"},
    {1006, u"Target file exists"},
    {1100, u"Cannot create directory"},
    {2000, u"COM initialization failed"},
    {2001, u"Cannot create application instance"},
    {2002, u"COM interface cast error"},
    {3000, u"Failed to get default printer name"},
    {3001, u"Cannot set default printer"},
    {3002, u"Cannot find printer"},
    {3003, u"Cannot open printer"},
    {3004, u"Internal printer driver/spooler error"},
    {3005, u"Printer error"},
    {3006, u"Cannot print document"},
    {3007, u"Cannot enumerate printer jobs"},
    {3008, u"Printer is paused. Cannot resume"},
    {4000, u"Failed to stitch pages"},
    {4001, u"Failed to split pages"},
    {4002, u"Cannot resize pages"},
    {4003, u"Cannot add watermark"},
    {4004, u"Cannot set document information"},
    {4005, u"Cannot set viewer settings"},
    {4006, u"Cannot encrypt document"},
    {5000, u"Cannot create job's registry key"},
    {5001, u"Cannot open job's registry key"},
    {6000, u"Cannot create process"},
    {6001, u"Cannot retrieve process exit code"},
    {6002, u"Process returned error"},
    {6003, u"Process could not be found"},
    {6004, u"Failed to enumerate processes"},
    {6005, u"Cannot open process"},
    {6006, u"Cannot terminate process"},
    {6100, u"Cannot create thread"},
    {6200, u"Synchronization failed"},
    {100000, u"Initialization failed"},
};

// A row added out of order stops the build here. Equal neighbours pass the check, and the lookup
// would then return the first of them, so each code should have one row.
static_assert(std::is_sorted(std::begin(kErrorTexts),
                             std::end(kErrorTexts),
                             [](const ErrorText& a, const ErrorText& b) {
                                 return a.code < b.code;
                             }),
              "the error texts are searched by bisection");

} // namespace

std::u16string_view GetErrorText(TErrorCode code) noexcept {
    const auto* found = std::lower_bound(
        std::begin(kErrorTexts), std::end(kErrorTexts), static_cast<std::int32_t>(code),
        [](const ErrorText& entry, std::int32_t wanted) { return entry.code < wanted; });
    // The search yields the first row whose code is not below the wanted one, which need not be a
    // match: 6 lands on the row of 7, and 200000 lands on the end. The end test has to come first,
    // because there is no row to read there.
    if (found == std::end(kErrorTexts) || found->code != code) {
        return u"Unspecified";
    }
    return found->text;
}

std::u16string_view GetErrorText(const CError& error) noexcept {
    return GetErrorText(error.code);
}

} // namespace Vantrel::TRN
