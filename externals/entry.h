// velk - the entry points of an external: what the host looks up when it loads the object.
//
// Pd calls NAME_setup (or main); only these two are exported (exports.map). Max calls
// ext_main, or main in older versions; on Windows these two are the DLL's only exports.
#ifndef VELK_EXTERNALS_ENTRY_H
#define VELK_EXTERNALS_ENTRY_H

#if FLEXT_SYS == FLEXT_SYS_PD

#define VELK_ENTRY extern "C" __attribute__((visibility("default")))
#define VELK_EXTERNAL(name, n)                                                                                         \
    VELK_ENTRY void name##_setup() { velk::velkN<n>::registerClass(); }                                                \
    VELK_ENTRY int main() { name##_setup(); return 0; }

#else

#ifdef _WIN32
#define VELK_ENTRY extern "C" __declspec(dllexport)
#else
#define VELK_ENTRY extern "C" __attribute__((visibility("default")))
#endif
#define VELK_EXTERNAL(name, n)                                                                                         \
    VELK_ENTRY void ext_main(void *) { velk::velkN<n>::registerClass(); }                                              \
    VELK_ENTRY int main() { velk::velkN<n>::registerClass(); return 0; }

#endif

#endif
