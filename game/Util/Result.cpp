#include "game/Util/Result.h"
