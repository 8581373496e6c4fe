// What the core's objects take from the MSVC C runtime, for a DLL linked
// with none of it: memcpy, memset and the /GS stack cookie. Built without
// optimisation and without /GS, so the loops stay loops (not calls to the
// functions they define) and the cookie's check does not check itself.
#include <stddef.h>
#include <stdint.h>

void* memcpy(void* to, const void* from, size_t size) {
  unsigned char* out = to;
  const unsigned char* in = from;
  for (size_t i = 0; i < size; ++i) out[i] = in[i];
  return to;
}

void* memset(void* to, int value, size_t size) {
  unsigned char* out = to;
  for (size_t i = 0; i < size; ++i) out[i] = (unsigned char)value;
  return to;
}

// The C runtime sets a random cookie at load; a fixed one is as good for a
// test. A function whose frame was overrun fails fast, as there.
uintptr_t __security_cookie = 0x2B992DDFA232u;

void __security_check_cookie(uintptr_t cookie) {
  if (cookie != __security_cookie) __builtin_trap();
}
