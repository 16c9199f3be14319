// velk - the velk2D~ object, N = 2: velk2D stepped once per audio sample.
#include "../object/velkN.h"
#include "entry.h"

VELK_SIGNAL_EXTERNAL(velk2D, 2)
