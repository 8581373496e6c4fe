// std::move without <utility>, which takes about as long to parse as the
// core's own code, for this one function. Buffers and what holds them are
// move-only, so moving is how they change hands.
#ifndef QUORVAN_MOVE_H
#define QUORVAN_MOVE_H

namespace quorvan {

template <typename T>
constexpr T&& move(T& value) noexcept {
  return static_cast<T&&>(value);
}

}  // namespace quorvan

#endif  // QUORVAN_MOVE_H
