// velk - the velk3D~ object, N = 3: velk3D stepped once per audio sample.
#include "../object/velkN.h"
#include "entry.h"

VELK_SIGNAL_EXTERNAL(velk3D, 3)
