// Allocation failure as the engine meets it in a normal build: under AddressSanitizer a
// failed operator new ends the process, so this program routes new through malloc (which
// the sanitizer lets return null) and throws std::bad_alloc itself. A test can also fail
// the n-th allocation from now (ThrowingNew.h).
#include "ThrowingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_failIn{0};  // the allocation that fails, counted from 1; 0: none
std::atomic<long> g_made{0};    // allocations made since the program started
}  // namespace

void FailNthNew(long n) { g_failIn.store(n, std::memory_order_relaxed); }
long NewsMade() { return g_made.load(std::memory_order_relaxed); }

// Exported, as the sanitizer and the shared C++ library look these up dynamically.
#define ZELV_VISIBLE __attribute__((visibility("default")))
#if defined(__SANITIZE_ADDRESS__)
extern "C" ZELV_VISIBLE const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

ZELV_VISIBLE void* operator new(std::size_t n) {
  g_made.fetch_add(1, std::memory_order_relaxed);
  if (g_failIn.load(std::memory_order_relaxed) > 0 && g_failIn.fetch_sub(1, std::memory_order_relaxed) == 1)
    throw std::bad_alloc();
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
