// velk - the velk object, N = 1.
#include "../object/velkN.h"

#define VELK_ENTRY extern "C" __attribute__((visibility("default")))

VELK_ENTRY void velk_setup() { velk::velkN<1>::registerClass(); }

VELK_ENTRY int main() { velk_setup(); return 0; }
