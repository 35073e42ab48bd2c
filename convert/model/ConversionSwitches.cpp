#include "convert/model/ConversionSwitches.h"

#include "convert/model/ConversionOptions.h"

namespace Vantrel::QST {

std::uint8_t g_bUnattendedConversion = 0;
std::uint8_t g_bSpreadsheetConversion = 0;
std::uint8_t g_bDocumentWriterConversion = 0;
bool g_bDxfConversion = false;
bool g_bDetectLinks = true;
bool g_bKeepPagePictures = false;
bool g_bRecordVectorPaths = false;
std::uint8_t g_bPageHasTextPicture = 0;
std::uint8_t g_bRotatedTextApart = 0;
std::uint8_t g_bShadingsAndPatterns = 1;
bool g_bPendingJump = false;
std::int32_t g_iVLinesSplit = 0;
std::int32_t g_textItemSerial = 0;

// The user's options live with the switches: the other process-wide state of a conversion.
ConversionOptions g_conversionOptions;

} // namespace Vantrel::QST
