#pragma once

#include <cstdint>

namespace vtl::task {

// The process kinds, each with its record class and process element.
enum class ParamsType : std::int32_t {
    None = 0,
    SingleIso = 1,
    MultipleIso = 2,
    MultiFacesSection = 3,
    CurveOffset = 4,
    EdgeOperation = 5,
    RadialCoverage = 6,
    CurveOperation = 7,
    FaceContouring = 8,
    ContourOffset = 9,
    LayeredAdditive = 10,
};

// Base of the process parameter records: the kind, fixed at construction.
class ProcessParams
{
public:
    explicit ProcessParams(ParamsType kind = ParamsType::None)
        : type_(kind)
    {
    }
    ProcessParams(const ProcessParams&) = default;
    ProcessParams& operator=(const ProcessParams&) = default;
    virtual ~ProcessParams() = default;

    ParamsType type() const { return type_; }

private:
    ParamsType type_;
};

} // namespace vtl::task
