#include "switchtypes.h"
