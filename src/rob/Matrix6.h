#pragma once

#include <array>

namespace vtl::rob {

// A 6×6 matrix stored column by column: element (row i, column j) at 6·j + i.
struct Matrix6 {
    std::array<double, 36> values{};

    Matrix6() = default;

    double& operator()(unsigned row, unsigned column) { return values[6 * column + row]; }
    double operator()(unsigned row, unsigned column) const { return values[6 * column + row]; }

    // Every element within 1e-6 of the other's.
    bool operator==(const Matrix6& other) const;
};

} // namespace vtl::rob
