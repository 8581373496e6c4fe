// A translation unit of the core as the crate builds it: the big integer
// alone, its conversion of long decimals by halves included, since it takes
// about as long to compile as every other source together (core.cpp).
#include "../big_unsigned.cpp"
#include "../long_decimal.cpp"
