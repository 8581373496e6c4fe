// Every balanced line of up to six words from a small alphabet (in the
// notation of token_builders.h) that covers each token shape the reader
// tells apart: an integer literal, a minus sign, an identifier, a literal
// whose own text is negative, a delimited group, undelimited groups.
#ifndef QUORVAN_TESTS_GENERATED_STREAMS_H
#define QUORVAN_TESTS_GENERATED_STREAMS_H

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::testing {

inline std::vector<std::string> generated_inputs() {
  const std::string_view alphabet[] = {"5", "-", "x", "lit:-5", "( 6 )", "<<", ">>"};
  std::vector<std::string> inputs;
  std::vector<std::size_t> choice;
  const auto emit = [&] {
    int depth = 0;
    std::string line;
    for (const std::size_t k : choice) {
      depth += alphabet[k] == "<<" ? 1 : alphabet[k] == ">>" ? -1 : 0;
      if (depth < 0) return;
      line += std::string(alphabet[k]) + " ";
    }
    if (depth == 0) inputs.push_back(line);
  };
  for (std::size_t length = 0; length <= 6; ++length) {
    choice.assign(length, 0);
    while (true) {
      emit();
      std::size_t i = 0;
      while (i < length && ++choice[i] == std::size(alphabet)) choice[i++] = 0;
      if (i == length) break;
    }
  }
  return inputs;
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_GENERATED_STREAMS_H
