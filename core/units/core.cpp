// A translation unit of the core as the crate builds it: every source but the
// big integer's conversions from digits (big_unsigned.cpp), so the two units
// take about as long each.
#include "../abi.cpp"
#include "../big_unsigned_bytes.cpp"
#include "../bytes.cpp"
#include "../bytesmin.cpp"
#include "../identifier.cpp"
#include "../integer_text.cpp"
#include "../literal.cpp"
