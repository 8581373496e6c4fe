// Preloaded into rustc by scripts/failure-boundary: every C++ `operator new`
// in the process of at least FAIL_NEW_AT_LEAST bytes throws, as an exhausted
// heap would. FAIL_NEW_WITH picks the exception: `bad_alloc` (the default)
// or `runtime_error`, standing for any other failure inside C++ code.
// Rust's own allocations do not go through here, so the compiler runs on.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

std::size_t threshold() noexcept {
  static const std::size_t value = [] {
    const char* text = std::getenv("FAIL_NEW_AT_LEAST");
    return text != nullptr ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10))
                           : static_cast<std::size_t>(-1);
  }();
  return value;
}

void* allocate(std::size_t size) {
  if (size >= threshold()) {
    const char* with = std::getenv("FAIL_NEW_WITH");
    if (with != nullptr && std::strcmp(with, "runtime_error") == 0) {
      throw std::runtime_error("injected failure");
    }
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
