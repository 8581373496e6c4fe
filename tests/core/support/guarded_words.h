// Blocks of 64-bit words that the tests hand the core, each with no
// writable memory of anyone else's on either side, so that a write in front
// of a block or past its end shows, and names the block.
//
// On hosts with mmap a block lies between two pages that cannot be touched.
// Its size is rarely a whole number of pages, so one of its ends, chosen by
// the test (Edge), is flush with its guard page, and a write one byte past
// that end faults at the write; the process then says whose block it was
// and dies of the fault, under whatever handler it had before. The words
// between the other end and its guard page (the slack) hold kSlack and must
// still hold it when the block goes; a write there is reported then, naming
// the block, and aborts. A write further out faults on that guard page.
// Elsewhere (Windows) guard words lie on both sides, checked when the block
// goes. Every word of a block starts as kFill, so that what the core reads
// before writing shows.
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

// The end of a block that is flush with its guard page, where a stray write
// faults at the write; a stray write at the other end is found when the
// block goes. Without mmap both ends are found when the block goes.
enum class Edge { end, start };

// Reports a stray write found when a block went, and aborts.
[[noreturn]] inline void report_stray_write(bool in_front, const char* what, std::size_t words,
                                            const char* where) noexcept {
  std::fprintf(stderr, "a write %s %s (words: %zu) changed %s\n",
               in_front ? "in front of" : "past the end of", what, words, where);
  std::abort();
}

#ifdef QUORVAN_TESTS_GUARD_PAGE

namespace guard_page {

// The guard pages of the blocks alive, each with its block's size and owner,
// for the fault handler to name; a block that finds every slot taken still
// faults, unnamed.
struct Record {
  std::atomic<std::uintptr_t> after{0};  // 0: free; 1: being filled in
  std::atomic<std::uintptr_t> before{0};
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
    const std::uintptr_t after = record.after.load();
    if (after <= 1) continue;
    const bool past_end = page == after;
    if (!past_end && page != record.before.load()) continue;
    char digits[24];
    char* at = digits + sizeof digits;
    *--at = '\0';
    std::size_t words = record.words.load();
    do {
      *--at = static_cast<char>('0' + words % 10);
      words /= 10;
    } while (words != 0);
    say(past_end ? "a write past the end of " : "a write in front of ");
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

inline Record* enter(std::uintptr_t before, std::uintptr_t after, std::size_t words,
                     const char* what) noexcept {
  for (Record& record : records) {
    std::uintptr_t empty = 0;
    if (!record.after.compare_exchange_strong(empty, 1)) continue;
    record.words.store(words);
    record.what.store(what);
    record.before.store(before);
    record.after.store(after);
    return &record;
  }
  return nullptr;
}

}  // namespace guard_page

// The words between a block and the guard page at its loose end.
inline constexpr std::uint64_t kSlack = 0x9e37'79b9'7f4a'7c15u;

class GuardedWords {
 public:
  // `what`, which must outlive the block, names it in the report of a
  // stray write.
  GuardedWords(std::size_t words, const char* what, Edge flush = Edge::end)
      : words_(words), what_(what), flush_(flush) {
    static const bool installed = guard_page::install_fault_report();
    (void)installed;
    const std::size_t page = static_cast<std::size_t>(guard_page::page_size.load());
    const std::size_t page_words = page / 8;
    const std::size_t data_pages = words / page_words + (words % page_words != 0 ? 1 : 0);
    if (data_pages >= SIZE_MAX / page - 1) fail("map");
    mapping_size_ = (data_pages + 2) * page;
    // All of it untouchable, then the pages between the two guards opened.
    void* base = mmap(nullptr, mapping_size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) fail("map");
    mapping_ = static_cast<unsigned char*>(base);
    auto* const first = reinterpret_cast<std::uint64_t*>(mapping_ + page);
    auto* const guard_after = mapping_ + (data_pages + 1) * page;
    if (data_pages != 0 && mprotect(first, data_pages * page, PROT_READ | PROT_WRITE) != 0) {
      fail("open the pages of");
    }
    slack_size_ = data_pages * page_words - words;
    if (flush == Edge::end) {
      slack_ = first;
      data_ = first + slack_size_;
    } else {
      data_ = first;
      slack_ = first + words;
    }
    for (std::size_t i = 0; i < words; ++i) data_[i] = kFill;
    for (std::size_t i = 0; i < slack_size_; ++i) slack_[i] = kSlack;
    record_ = guard_page::enter(reinterpret_cast<std::uintptr_t>(mapping_),
                                reinterpret_cast<std::uintptr_t>(guard_after), words, what);
  }
  ~GuardedWords() {
    if (record_ != nullptr) record_->after.store(0);
    for (std::size_t i = 0; i < slack_size_; ++i) {
      if (slack_[i] != kSlack) {
        report_stray_write(flush_ == Edge::end, what_, words_, "the slack of its last page");
      }
    }
    munmap(mapping_, mapping_size_);
  }
  GuardedWords(const GuardedWords&) = delete;
  GuardedWords& operator=(const GuardedWords&) = delete;

  std::uint64_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return words_; }

 private:
  [[noreturn]] void fail(const char* step) {
    std::fprintf(stderr, "cannot %s %zu words of %s\n", step, words_, what_);
    std::abort();
  }

  std::size_t words_;
  const char* what_;
  Edge flush_;
  std::uint64_t* data_ = nullptr;
  std::uint64_t* slack_ = nullptr;
  std::size_t slack_size_ = 0;
  unsigned char* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
  guard_page::Record* record_ = nullptr;
};

#else  // guard words

// Words before and after each block, which must come back untouched.
inline constexpr std::size_t kGuardWords = 8;
inline constexpr std::uint64_t kGuard = 0x6a09'e667'f3bc'c908u;

class GuardedWords {
 public:
  // `what`, which must outlive the block, names it in the report of a
  // stray write; both ends are guarded alike, whatever the Edge.
  GuardedWords(std::size_t words, const char* what, Edge = Edge::end)
      : words_(words), what_(what), guarded_(new std::uint64_t[words + 2 * kGuardWords]) {
    for (std::size_t i = 0; i < words + 2 * kGuardWords; ++i) guarded_[i] = kGuard;
    for (std::size_t i = 0; i < words; ++i) data()[i] = kFill;
  }
  ~GuardedWords() {
    for (std::size_t i = 0; i < kGuardWords; ++i) {
      if (guarded_[i] != kGuard) report_stray_write(true, what_, words_, "the words before it");
      if (guarded_[kGuardWords + words_ + i] != kGuard) {
        report_stray_write(false, what_, words_, "the words after it");
      }
    }
    delete[] guarded_;
  }
  GuardedWords(const GuardedWords&) = delete;
  GuardedWords& operator=(const GuardedWords&) = delete;

  std::uint64_t* data() const noexcept { return guarded_ + kGuardWords; }
  std::size_t size() const noexcept { return words_; }

 private:
  std::size_t words_;
  const char* what_;
  std::uint64_t* guarded_;
};

#endif

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_GUARDED_WORDS_H
