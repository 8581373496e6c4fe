// A translation unit of the core as the crate builds it: the big integer
// alone, since it takes about as long to compile as every other source
// together (core.cpp).
#include "../big_unsigned.cpp"
