// EventInfo is a plain record owned by EventServer.
#include "EventInfo.h"
