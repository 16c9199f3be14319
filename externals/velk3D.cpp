// velk - the velk3D object, N = 3.
#include "../object/velkN.h"
#include "entry.h"

VELK_EXTERNAL(velk3D, 3)
