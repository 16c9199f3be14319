// velk - the velk3D object, N = 3.
#include "../object/velkN.h"

#define VELK_ENTRY extern "C" __attribute__((visibility("default")))

VELK_ENTRY void velk3D_setup() { velk::velkN<3>::registerClass(); }

VELK_ENTRY int main() { velk3D_setup(); return 0; }
