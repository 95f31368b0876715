// Allocation failure as the engine meets it in a normal build: under AddressSanitizer a
// failed operator new ends the process, so this program routes new through malloc (which
// the sanitizer lets return null) and throws std::bad_alloc itself.
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// Exported, as the sanitizer and the shared C++ library look these up dynamically.
#define ZELV_VISIBLE __attribute__((visibility("default")))
extern "C" ZELV_VISIBLE const char* __asan_default_options() { return "allocator_may_return_null=1"; }

ZELV_VISIBLE void* operator new(std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
ZELV_VISIBLE void* operator new[](std::size_t n) { return operator new(n); }
ZELV_VISIBLE void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
ZELV_VISIBLE void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
ZELV_VISIBLE void operator delete(void* p) noexcept { std::free(p); }
ZELV_VISIBLE void operator delete[](void* p) noexcept { std::free(p); }
ZELV_VISIBLE void operator delete(void* p, std::size_t) noexcept { std::free(p); }
ZELV_VISIBLE void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
