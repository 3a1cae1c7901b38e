#include "smallChapterInfo.h"
