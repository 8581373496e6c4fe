// A stand-in for the system DLL bcryptprimitives.dll, which Windows 10 and
// later have and wine 8 (Debian 12's) lacks. Rust's standard library takes
// its random numbers from the one function here, so without it no
// Rust-built DLL loads under that wine. scripts/cross-tests copies it into
// the wine prefix's system folder only when wine has none of its own; it is
// not a MinGW run-time DLL and never sits beside the DLL under test.
#include <windows.h>

#include <bcrypt.h>

extern "C" __declspec(dllexport) BOOL WINAPI ProcessPrng(PBYTE data, SIZE_T size) {
  constexpr SIZE_T kMostPerCall = 1u << 30;  // BCryptGenRandom counts in a ULONG
  while (size > 0) {
    const SIZE_T chunk = size < kMostPerCall ? size : kMostPerCall;
    if (BCryptGenRandom(nullptr, data, static_cast<ULONG>(chunk),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
      return FALSE;
    }
    data += chunk;
    size -= chunk;
  }
  return TRUE;
}
