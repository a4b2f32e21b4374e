#pragma once

#include "cadcam/TPoint3d.h"
#include "cadcam/TwoPointAxis.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace camcore {

// Tool-axis parameters shared with the side-tilt definer. Side tilt is
// asked for with mode 1 or 10 and a sub-mode other than 2.
struct ToolAxisControlParams
{
    std::int32_t mode = 1;
    std::int32_t subMode = 0;
    std::int32_t sideTiltKind = 2;
    double firstValue = 0;
    double secondValue = 0;
};

// The parameters of one collision operation. Only the user-given flag is
// read here; the collision control reads the others, so they are kept in
// their order with their defaults and named by position.
struct CollOperationParams
{
    struct AxisRecord
    {
        std::array<std::int32_t, 2> integers{0, 2};
        std::array<std::uint8_t, 32> reserved{};
        cadcam::TPoint3d<double> direction{0, 0, 1};
        std::array<double, 2> values{0, 0};
    };
    struct LimitRecord
    {
        LimitRecord() = default;
        explicit LimitRecord(double limit_) : limit(limit_) {}

        double limit = 100.0;
        double value = 0;
        bool enabled = true;
    };
    struct AngleRange
    {
        bool enabled = false;
        double minimum = -90.0;
        double maximum = 90.0;
    };

    CollOperationParams();

    bool userGiven = false;
    std::array<bool, 4> flagsA{true, true, false, false};
    std::int32_t integerA = 0;
    std::array<double, 3> valuesA{0, 0, 0.01};
    std::array<bool, 2> flagsB{true, true};
    std::array<double, 3> valuesB{90.0, -90.0, 0.1};

    std::array<std::int32_t, 3> integersB{2, 1, 9};
    bool flagC = false;
    std::array<double, 2> valuesC{-90.0, 90.0};
    bool flagD = false;
    double valueD = 45.0;
    bool flagE = false;
    double valueE = 100.0;
    std::array<bool, 2> flagsF{false, false};

    cadcam::TPoint3d<double> directionG{0, 0, 1};
    std::int32_t integerG = 0;
    std::array<bool, 2> flagsG{true, false};
    std::array<double, 2> valuesG{0.5, 3.0};
    std::array<bool, 2> flagsH{false, false};
    double valueH = 0;
    bool flagI = false;
    double valueI = 0;
    std::array<bool, 3> flagsJ{false, false, false};
    double valueJ = 1.0;
    bool flagK = false;
    double valueK = 1.0;

    AxisRecord axisRecord;

    bool flagL = false;
    std::array<double, 2> valuesL{30.0, 0};
    std::int32_t integerL = 4;
    bool flagM = false;

    LimitRecord limitRecord;
    std::array<bool, 3> flagsN{false, false, false};
    double valueN = 100.0;
    std::array<bool, 2> flagsO{true, true};

    std::int32_t integerP = 0;
    double valueP = 0;
    std::array<std::int32_t, 2> integersP{0, 0};
    bool flagP = false;
    std::int32_t integerQ = 2;

    cadcam::TwoPointAxis<double> axis;

    std::array<std::int32_t, 2> integersR{0, 1};
    AngleRange firstRange;
    AngleRange secondRange;
    bool flagS = false;
    double valueS = 2.0;
    AngleRange thirdRange;
    AngleRange fourthRange;
    double lastValue = 0;
};

// One parameter record per collision operation, with shared values.
struct CollOperationsVector
{
    static constexpr std::size_t operationCount = 4;

    CollOperationsVector();

    std::int32_t mode = 0;
    std::vector<CollOperationParams> operations;
    std::array<double, 7> values{0.2, 0, 0.5, 0.5, 2.0, 2.0, 0};
    bool flag = true;
};

// The tool-axis control of one tool-path creator.
class AxisControlSettings
{
public:
    AxisControlSettings();

    const std::shared_ptr<ToolAxisControlParams>& GetParams() const { return params; }
    std::int32_t GetParamsFirstInteger() const { return params->mode; }
    std::int32_t GetParamsSecondInteger() const { return params->subMode; }

    // Each creator sets its own mode; mode 8 makes every user-given
    // collision operation required.
    std::int32_t mode = 0;
    std::int32_t secondInteger = 0;
    double tolerance = 0.01;
    std::shared_ptr<ToolAxisControlParams> params;
    CollOperationsVector collOperations;
};

// With index -1, whether any operation is user-given. Throws
// std::logic_error for an index outside -1..3 unless the mode is 8.
bool MustCreateUserGivenCollOps(const AxisControlSettings& settings, int index);

// Only strategy kind 0 is known; others throw std::runtime_error "todo".
bool MustCreateCollOps(int strategyKind, const AxisControlSettings& settings);

} // namespace camcore
