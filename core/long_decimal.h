// Long decimal digit strings converted by halves joined by Karatsuba
// products, about N^1.6 in the digits rather than the streaming loop's N^2.
#ifndef QUORVAN_LONG_DECIMAL_H
#define QUORVAN_LONG_DECIMAL_H

#include "limbs.h"
#include "view.h"

namespace quorvan {

// `limbs` is meaningful only when `valid` is set.
struct LimbsReading {
  bool valid;
  Limbs limbs;
};

// The value of decimal `digits`, skipping `_` separators; not valid for any
// other character. Throws only std::bad_alloc.
LimbsReading decimal_by_halves(TextView digits);

}  // namespace quorvan

#endif  // QUORVAN_LONG_DECIMAL_H
