#include "convert/model/S_FixedPosSize_PageContent.h"

void S_FixedPosSize_PageContent::TrackLinkAnnotation(float /*x*/, float /*y*/) {}
