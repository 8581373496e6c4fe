// A translation unit of the core as the crate builds it: the big integer's
// conversions from digits, long decimals by halves included, and the memory
// they ask for, since they take about as long to compile as every other
// source together (core.cpp).
#include "../big_unsigned.cpp"
#include "../long_decimal.cpp"
#include "../workspace.cpp"
