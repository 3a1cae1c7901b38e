#include "PlayerProp.h"
