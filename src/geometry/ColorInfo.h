#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vtl {

// The colours of one body: its own and those of single faces, keyed by the
// face's number in the body (counted from 1). Colour texts are kept exactly
// as given ("#RRGGBB", or with alpha digits).
struct ColorInfo
{
    std::string bodyColor;
    std::unordered_map<std::uint32_t, std::string> faceColors;
};

} // namespace vtl
