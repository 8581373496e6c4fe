// Blocks of 64-bit words that the tests hand the core, each ending where
// writing stops being allowed. On hosts with mmap the block's last word is
// the last one before a page that cannot be touched, so a write one byte
// past it faults at that write; the process then says whose block it was
// and dies of the fault, under whatever handler it had before. Elsewhere
// (Windows) guard words follow the block, and must come back untouched.
// Every word of a block starts as kFill, so that what the core reads before
// writing shows.
#ifndef QUORVAN_TESTS_GUARDED_WORDS_H
#define QUORVAN_TESTS_GUARDED_WORDS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#define QUORVAN_TESTS_GUARD_PAGE 1
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#endif

namespace quorvan::testing {

inline constexpr std::uint64_t kFill = 0xeeee'eeee'eeee'eeeeu;

#ifdef QUORVAN_TESTS_GUARD_PAGE

namespace guard_page {

// The guard pages of the blocks alive, each with its block's size and owner,
// for the fault handler to name; a block that finds every slot taken still
// faults, unnamed.
struct Record {
  std::atomic<std::uintptr_t> page{0};  // 0: free; 1: being filled in
  std::atomic<std::size_t> words{0};
  std::atomic<const char*> what{nullptr};
};
inline Record records[256];
inline std::atomic<std::uintptr_t> page_size{0};
inline struct sigaction previous[2];
inline constexpr int kSignals[2] = {SIGSEGV, SIGBUS};

inline void say(const char* text) noexcept {
  std::size_t size = 0;
  while (text[size] != '\0') ++size;
  if (write(STDERR_FILENO, text, size) < 0) return;
}

// Async-signal-safe: reads atomics, writes with write(2), and puts back the
// handlers that were there before, so that the faulting write, run again,
// meets them (a sanitizer's report, or death by the signal).
inline void on_fault(int, siginfo_t* info, void*) {
  const std::uintptr_t page =
      reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(page_size.load() - 1);
  for (const Record& record : records) {
    if (page == 0 || record.page.load() != page) continue;
    char digits[24];
    char* at = digits + sizeof digits;
    *--at = '\0';
    std::size_t words = record.words.load();
    do {
      *--at = static_cast<char>('0' + words % 10);
      words /= 10;
    } while (words != 0);
    say("a write past the end of ");
    say(record.what.load());
    say(" (words: ");
    say(at);
    say(") faulted\n");
  }
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

inline bool install_fault_report() noexcept {
  page_size.store(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)));
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous[i]);
  return true;
}

inline Record* enter(std::uintptr_t page, std::size_t words, const char* what) noexcept {
  for (Record& record : records) {
    std::uintptr_t empty = 0;
    if (!record.page.compare_exchange_strong(empty, 1)) continue;
    record.words.store(words);
    record.what.store(what);
    record.page.store(page);
    return &record;
  }
  return nullptr;
}

}  // namespace guard_page

class GuardedWords {
 public:
  // `what`, which must outlive the block, names it in the report of a fault.
  GuardedWords(std::size_t words, const char* what) : words_(words) {
    static const bool installed = guard_page::install_fault_report();
    (void)installed;
    const std::size_t page = static_cast<std::size_t>(guard_page::page_size.load());
    const std::size_t data_pages = (words / (page / 8)) + (words % (page / 8) != 0 ? 1 : 0);
    if (data_pages >= SIZE_MAX / page) fail("map", what);
    mapping_size_ = (data_pages + 1) * page;
    void* base =
        mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) fail("map", what);
    mapping_ = static_cast<unsigned char*>(base);
    unsigned char* guard = mapping_ + data_pages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) fail("protect the page after", what);
    data_ = reinterpret_cast<std::uint64_t*>(guard) - words;
    for (std::size_t i = 0; i < words; ++i) data_[i] = kFill;
    record_ = guard_page::enter(reinterpret_cast<std::uintptr_t>(guard), words, what);
  }
  ~GuardedWords() {
    if (record_ != nullptr) record_->page.store(0);
    munmap(mapping_, mapping_size_);
  }
  GuardedWords(const GuardedWords&) = delete;
  GuardedWords& operator=(const GuardedWords&) = delete;

  std::uint64_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return words_; }
  // A write past the block cannot have gone unseen: it faulted.
  bool guards_intact() const noexcept { return true; }

 private:
  [[noreturn]] void fail(const char* step, const char* what) {
    std::fprintf(stderr, "cannot %s %zu words of %s\n", step, words_, what);
    std::abort();
  }

  std::size_t words_;
  std::uint64_t* data_ = nullptr;
  unsigned char* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
  guard_page::Record* record_ = nullptr;
};

#else  // guard words

// Words after each block, which must come back untouched: anything else
// there means the core wrote past its room.
inline constexpr std::size_t kGuardWords = 8;
inline constexpr std::uint64_t kGuard = 0x6a09'e667'f3bc'c908u;

class GuardedWords {
 public:
  GuardedWords(std::size_t words, const char*)
      : words_(words), data_(new std::uint64_t[words + kGuardWords]) {
    for (std::size_t i = 0; i < words; ++i) data_[i] = kFill;
    for (std::size_t i = 0; i < kGuardWords; ++i) data_[words + i] = kGuard;
  }
  ~GuardedWords() { delete[] data_; }
  GuardedWords(const GuardedWords&) = delete;
  GuardedWords& operator=(const GuardedWords&) = delete;

  std::uint64_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return words_; }
  bool guards_intact() const noexcept {
    for (std::size_t i = 0; i < kGuardWords; ++i) {
      if (data_[words_ + i] != kGuard) return false;
    }
    return true;
  }

 private:
  std::size_t words_;
  std::uint64_t* data_;
};

#endif

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_GUARDED_WORDS_H
