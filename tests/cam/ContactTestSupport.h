#pragma once

#include <gtest/gtest.h>

// Component-wise comparison of a tool-frame vector.
inline void expect_vector(const double* v, double x, double y, double z, double toleranz = 1e-12)
{
    EXPECT_NEAR(v[0], x, toleranz);
    EXPECT_NEAR(v[1], y, toleranz);
    EXPECT_NEAR(v[2], z, toleranz);
}
