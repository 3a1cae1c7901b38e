// A plain record: everything is in the header; this unit makes sure the header stands alone.
#include "maxChapterInfo.h"
