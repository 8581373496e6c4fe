// Linked into scripts/failure-boundary's own build of the macro, with malloc
// and realloc wrapped (-Wl,--wrap): while the core's entry is on the stack, a
// request of at least FAIL_MALLOC_AT_LEAST bytes returns NULL, as an exhausted
// heap would. Nothing fails outside the core: proc_macro's own copies of a
// literal's text (its symbol interner, `to_string`) are as large as the
// core's request or larger, and their failure aborts the compiler. The
// variable is read at each call, and only the macro's library is linked with
// this, so rustc's allocator is untouched.
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <unwind.h>

// For the core's entry, whose address tells its frames.
#include "../../core/abi.h"

void* __real_malloc(size_t size);
void* __real_realloc(void* block, size_t size);

static _Unwind_Reason_Code find_entry(struct _Unwind_Context* context, void* found) {
  if (_Unwind_FindEnclosingFunction((void*)_Unwind_GetIP(context)) == (void*)quorvan_expand) {
    *(int*)found = 1;
    return _URC_NORMAL_STOP;
  }
  return _URC_NO_REASON;
}

// Walks the stack only for the few requests above the threshold.
static int fails(size_t size) {
  const char* text = getenv("FAIL_MALLOC_AT_LEAST");
  if (text == NULL || size < strtoull(text, NULL, 10)) return 0;
  int in_core = 0;
  _Unwind_Backtrace(find_entry, &in_core);
  if (in_core) errno = ENOMEM;
  return in_core;
}

void* __wrap_malloc(size_t size) { return fails(size) ? NULL : __real_malloc(size); }

void* __wrap_realloc(void* block, size_t size) {
  return fails(size) ? NULL : __real_realloc(block, size);
}
