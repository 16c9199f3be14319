// velk - the entry points of an external: what the host looks up when it loads the object.
//
// Pd calls NAME_setup (NAME_tilde_setup for a signal class, NAME~) or main; only these are
// exported (exports.map). Max calls ext_main, or main in older versions. On Windows the two of
// either host are the DLL's only exports.
#ifndef VELK_EXTERNALS_ENTRY_H
#define VELK_EXTERNALS_ENTRY_H

#ifdef _WIN32
#define VELK_ENTRY extern "C" __declspec(dllexport)
#else
#define VELK_ENTRY extern "C" __attribute__((visibility("default")))
#endif

#if FLEXT_SYS == FLEXT_SYS_PD

#define VELK_EXTERNAL(name, n)                                                                                         \
    VELK_ENTRY void name##_setup() { velk::velkN<n, false>::registerClass(); }                                         \
    VELK_ENTRY int main() { name##_setup(); return 0; }
// velk~ and the others: Pd calls a signal class's setup with "_tilde" for its "~".
#define VELK_SIGNAL_EXTERNAL(name, n)                                                                                  \
    VELK_ENTRY void name##_tilde_setup() { velk::velkN<n, true>::registerClass(); }                                    \
    VELK_ENTRY int main() { name##_tilde_setup(); return 0; }

#else

#define VELK_EXTERNAL(name, n)                                                                                         \
    VELK_ENTRY void ext_main(void *) { velk::velkN<n, false>::registerClass(); }                                       \
    VELK_ENTRY int main() { velk::velkN<n, false>::registerClass(); return 0; }
#define VELK_SIGNAL_EXTERNAL(name, n)                                                                                  \
    VELK_ENTRY void ext_main(void *) { velk::velkN<n, true>::registerClass(); }                                        \
    VELK_ENTRY int main() { velk::velkN<n, true>::registerClass(); return 0; }

#endif

#endif
