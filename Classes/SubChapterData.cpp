// SubChapterData is a plain record; its column binding is the field list in the header.
#include "SubChapterData.h"

static_assert(fieldCount<SubChapterData> == 9, "data/chapterConfig.csv has nine columns");
