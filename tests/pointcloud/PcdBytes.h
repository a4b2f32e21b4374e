/*
 * Builds PCD files in memory, header and body in one string, for tests that need exact control
 * over the bytes.
 */
#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace vtl::pcd::test {

// The bytes of a binary PCD file whose fields are all 32-bit floats.
inline std::string binaryPcd(const std::string &fields, int fieldCount, const std::vector<float> &values,
                             std::size_t points)
{
    std::string sizes, types, counts;
    for (int i = 0; i < fieldCount; ++i) {
        sizes += " 4";
        types += " F";
        counts += " 1";
    }
    // The count is announced as given and not compared with values, so a test can claim 3 points
    // over a body of 10 floats.
    const std::string n = std::to_string(points);
    std::string bytes = "# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\nFIELDS " + fields + "\nSIZE" + sizes +
                        "\nTYPE" + types + "\nCOUNT" + counts + "\nWIDTH " + n + "\nHEIGHT 1\n" +
                        "VIEWPOINT 0 0 0 1 0 0 0\nPOINTS " + n + "\nDATA binary\n";
    const std::size_t header = bytes.size();
    bytes.resize(header + values.size() * 4);
    std::memcpy(bytes.data() + header, values.data(), values.size() * 4);
    return bytes;
}

} // namespace vtl::pcd::test
