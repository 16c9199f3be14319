// velk - the velk~ object, N = 1: velk stepped once per audio sample.
#include "../object/velkN.h"
#include "entry.h"

VELK_SIGNAL_EXTERNAL(velk, 1)
