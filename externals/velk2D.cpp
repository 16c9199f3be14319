// velk - the velk2D object, N = 2.
#include "../object/velkN.h"

#define VELK_ENTRY extern "C" __attribute__((visibility("default")))

VELK_ENTRY void velk2D_setup() { velk::velkN<2>::registerClass(); }

VELK_ENTRY int main() { velk2D_setup(); return 0; }
