// Read-only views of contiguous elements owned by someone else: `View<T>`
// for records and bytes, `TextView` for UTF-8 text. Both are a pointer and a
// size, cheap to copy, and convert implicitly from any container with
// `data()` and `size()` (a standard container, in tests), so the
// core needs no standard container header to accept one.
#ifndef QUORVAN_VIEW_H
#define QUORVAN_VIEW_H

#include <cstddef>

namespace quorvan {

namespace detail {

// A value of type T in an unevaluated context (std::declval without <utility>).
template <typename T>
T&& declared() noexcept;

// Callable only with what converts implicitly to `T`.
template <typename T>
void takes(T) noexcept;

// void when `Container` has `data()` returning something that converts to
// `const T*`, and `size()`; otherwise no type, which removes a template that
// names it from overload resolution. Written without <type_traits>, which
// costs more to parse than this whole header.
template <typename Container, typename T>
using IfContiguousData = decltype(takes<const T*>(declared<const Container&>().data()),
                                  declared<const Container&>().size(), void());

}  // namespace detail

template <typename T>
class View {
 public:
  constexpr View() noexcept = default;
  constexpr View(const T* data, std::size_t size) noexcept : data_(data), size_(size) {}
  // (Copying a View takes the copy constructor, which overload resolution
  // prefers to this template.)
  template <typename Container, typename = detail::IfContiguousData<Container, T>>
  constexpr View(const Container& c) noexcept  // NOLINT: views convert implicitly
      : data_(c.data()), size_(c.size()) {}

  constexpr const T* data() const noexcept { return data_; }
  constexpr std::size_t size() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr const T* begin() const noexcept { return data_; }
  constexpr const T* end() const noexcept { return data_ + size_; }
  constexpr const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  constexpr const T& front() const noexcept { return data_[0]; }
  constexpr const T& back() const noexcept { return data_[size_ - 1]; }

 private:
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

class TextView {
 public:
  static constexpr std::size_t npos = ~std::size_t{0};

  constexpr TextView() noexcept = default;
  constexpr TextView(const char* data, std::size_t size) noexcept : data_(data), size_(size) {}
  // A terminated string, such as a string constant.
  constexpr TextView(const char* terminated) noexcept  // NOLINT: as a string constant converts
      : data_(terminated), size_(length_of(terminated)) {}
  template <typename Container, typename = detail::IfContiguousData<Container, char>>
  constexpr TextView(const Container& c) noexcept  // NOLINT: views convert implicitly
      : data_(c.data()), size_(c.size()) {}

  constexpr const char* data() const noexcept { return data_; }
  constexpr std::size_t size() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr const char* begin() const noexcept { return data_; }
  constexpr const char* end() const noexcept { return data_ + size_; }
  constexpr char operator[](std::size_t i) const noexcept { return data_[i]; }

  // The text from `pos` (at most the size), at most `count` characters long.
  constexpr TextView substr(std::size_t pos, std::size_t count = npos) const noexcept {
    if (pos > size_) pos = size_;
    const std::size_t rest = size_ - pos;
    return {data_ + pos, count < rest ? count : rest};
  }
  constexpr void remove_prefix(std::size_t count) noexcept {
    data_ += count;
    size_ -= count;
  }

  friend constexpr bool operator==(TextView a, TextView b) noexcept {
    if (a.size_ != b.size_) return false;
    for (std::size_t i = 0; i < a.size_; ++i) {
      if (a.data_[i] != b.data_[i]) return false;
    }
    return true;
  }
  friend constexpr bool operator!=(TextView a, TextView b) noexcept { return !(a == b); }

 private:
  static constexpr std::size_t length_of(const char* s) noexcept {
    std::size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
  }

  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace quorvan

#endif  // QUORVAN_VIEW_H
