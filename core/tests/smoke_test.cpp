/*
 * Calls bytesmin on empty input and expects Status::Ok, nothing more.
 */
#include <gtest/gtest.h>
#include "bytesmin.h"
TEST(Smoke, Builds) { EXPECT_EQ(quorvan::bytesmin({}).status, quorvan::Status::Ok); }
