#include "maxChapterInfo.h"
