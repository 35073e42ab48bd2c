#include "convert/layout/S_LayoutLimits.h"

namespace Vantrel::QST {} // namespace Vantrel::QST
