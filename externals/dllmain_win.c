/* velk - the DLL entry of a Windows Max external. It has to be the object's own: otherwise the
   linker takes the DllMain that MaxAudio.lib exports. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE dll, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(dll);  /* no per-thread work */
    return TRUE;
}
