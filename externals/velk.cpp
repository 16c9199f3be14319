// velk - the velk object, N = 1.
#include "../object/velkN.h"
#include "entry.h"

VELK_EXTERNAL(velk, 1)
