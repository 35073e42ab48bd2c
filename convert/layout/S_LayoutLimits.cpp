#include "convert/layout/S_LayoutLimits.h"
