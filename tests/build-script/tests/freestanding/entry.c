// A C program that calls the core's C entry as the bridge does, for
// `bytes!(0x0001)`, and checks the array. Linked by the C compiler driver
// alone, with no C++ runtime, it shows that the core needs none
// (tests/freestanding.rs). Exits 0 and prints the bytes when they are right.
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

// The core's C header, by its path from here: the compile needs no include folder.
#include "../../../../core/abi.h"

// What one call comes to: the array, or the message of a refusal or a stop.
struct expanded {
  uint32_t status;  // QUORVAN_STATUS_BYTES: the array
  const uint8_t* bytes;
  size_t size;
  const char* message;  // not terminated
  size_t message_size;
};

// The bridge's buffer: of words, so that it is aligned for anything, and
// far more of them than one short literal's conversion can ask for.
struct room {
  uint64_t words[1024];
};

static uint64_t* give_room(void* context, size_t words) {
  struct room* room = context;
  if (words > sizeof room->words / sizeof room->words[0]) return NULL;
  return room->words;
}

// Runs `bytes!` on the one literal token `text`.
static struct expanded expand(const char* text) {
  static struct room room;
  quorvan_token literal = {QUORVAN_TOKEN_LITERAL, 0, {0, 0}, 0, 1, 1, text, strlen(text)};
  quorvan_memory memory = {&room, give_room};
  quorvan_result result = {NULL, 0, 0, 0};
  struct expanded expanded = {0, (const uint8_t*)room.words, 0, "", 0};
  expanded.status = quorvan_expand(QUORVAN_BYTES, &literal, 1, false, sizeof literal, sizeof result,
                                   memory, &result);
  expanded.size = result.byte_count;
  if (result.message_data != NULL) {
    expanded.message = result.message_data;
    expanded.message_size = result.message_size;
  }
  return expanded;
}

int main(void) {
  static const uint8_t expected[] = {0x00, 0x01};
  struct expanded got = expand("0x0001");
  if (got.status != QUORVAN_STATUS_BYTES || got.size != sizeof expected ||
      memcmp(got.bytes, expected, sizeof expected) != 0) {
    fprintf(stderr,
            "bytes!(0x0001): status %u, %zu bytes, message \"%.*s\"; expected [0x00, 0x01]\n",
            (unsigned)got.status, got.size, (int)got.message_size, got.message);
    return 1;
  }
  printf("bytes!(0x0001) = [0x%02x, 0x%02x]\n", got.bytes[0], got.bytes[1]);
  return 0;
}
