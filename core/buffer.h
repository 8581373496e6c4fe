// An owned, growable array of integers: limbs and bytes.
// Move-only, so no copy happens unnoticed; storage comes from `new[]`, so an
// allocation failure throws std::bad_alloc (which the C entry turns into a
// stop). The sizes are mostly known up front; growth, where
// it happens, doubles the capacity.
#ifndef QUORVAN_BUFFER_H
#define QUORVAN_BUFFER_H

#include <cstddef>
#include <new>

#include "portable.h"
#include "view.h"

namespace quorvan {

template <typename T>
class Buffer {
  static_assert(is_trivially_copyable<T>, "elements are copied as bytes");

 public:
  Buffer() noexcept = default;
  // `count` zero elements.
  explicit Buffer(std::size_t count) : Buffer() {
    reserve(count);
    clear(data_, count);
    size_ = count;
  }
  // `count` copies of `fill`.
  Buffer(std::size_t count, const T& fill) : Buffer() {
    reserve(count);
    for (std::size_t i = 0; i < count; ++i) data_[i] = fill;
    size_ = count;
  }
  // A copy of `elements`.
  explicit Buffer(View<T> elements) : Buffer() {
    reserve(elements.size());
    copy(data_, elements.data(), elements.size());
    size_ = elements.size();
  }
  Buffer(Buffer&& other) noexcept
      : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  Buffer& operator=(Buffer&& other) noexcept {
    if (this != &other) {
      delete[] data_;
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    return *this;
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { delete[] data_; }

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  T& front() noexcept { return data_[0]; }
  const T& front() const noexcept { return data_[0]; }
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }
  View<T> view() const noexcept { return {data_, size_}; }

  // Room for `count` elements in all without another allocation. Out of
  // line: a call costs nothing beside the allocation, while a copy inlined
  // at each use is compiled again at each use.
  QUORVAN_NOINLINE void reserve(std::size_t count) {
    if (count <= capacity_) return;
    T* grown = new T[count];
    copy(grown, data_, size_);
    delete[] data_;
    data_ = grown;
    capacity_ = count;
  }
  void push_back(const T& value) {
    if (size_ == capacity_) {
      grow_and_push(value);
      return;
    }
    data_[size_++] = value;
  }
  void pop_back() noexcept { --size_; }
  // Grows to `count` elements, the new ones zero; never shrinks.
  void grow_to(std::size_t count) {
    if (count <= size_) return;
    reserve(count);
    clear(data_ + size_, count - size_);
    size_ = count;
  }

 private:
  // Kept out of push_back so that its common path stays small enough to
  // inline at every optimisation level; and out of line itself, since it
  // runs only as the buffer doubles, while each inlined copy (its throw
  // with it) is compiled again. `value` by value: a copy made before the
  // elements move, and no address of the caller's variable, which would
  // keep that variable in memory through the caller's loop.
  QUORVAN_NOINLINE void grow_and_push(T value) {
    if (capacity_ > ~std::size_t{0} / 2) throw std::bad_alloc();
    reserve(capacity_ < 4 ? 4 : 2 * capacity_);
    data_[size_++] = value;
  }

  static void copy(T* to, const T* from, std::size_t count) noexcept {
    if (count != 0) copy_bytes(to, from, count * sizeof(T));
  }
  // Cleared with memset (zero bytes are the integer 0): GCC at -O1 turns
  // neither a loop nor a value-initialising new[] into one, and pays a store
  // per byte.
  static void clear(T* to, std::size_t count) noexcept {
    if (count != 0) zero_bytes(to, count * sizeof(T));
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quorvan

#endif  // QUORVAN_BUFFER_H
