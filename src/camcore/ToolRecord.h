#pragma once

#include <array>
#include <memory>

namespace cadcam {
class Tool;
}

namespace camcore {

// A creator's tool and five values that travel with it.
struct ToolRecord
{
    std::shared_ptr<cadcam::Tool> tool;
    std::array<double, 5> values{};
};

} // namespace camcore
