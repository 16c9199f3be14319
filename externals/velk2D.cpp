// velk - the velk2D object, N = 2.
#include "../object/velkN.h"
#include "entry.h"

VELK_EXTERNAL(velk2D, 2)
