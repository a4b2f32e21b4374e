/*
 * Sets up default tool-axis settings and answers whether collision operations must be created,
 * where the query by strategy kind ends in the one by index with -1.
 */
#include "camcore/AxisControlSettings.h"

#include <algorithm>
#include <stdexcept>

namespace camcore {

CollOperationParams::CollOperationParams()
{
    axis.Set(cadcam::TPoint3d<double>(0, 0, 0), cadcam::TPoint3d<double>(0, 0, 1));
}

CollOperationsVector::CollOperationsVector()
{
    while (operations.size() < operationCount)
        operations.emplace_back();
}

// Copies of the settings share this record, so a change through one shows in the others.
AxisControlSettings::AxisControlSettings() : params(std::make_shared<ToolAxisControlParams>()) {}

bool MustCreateUserGivenCollOps(const AxisControlSettings& settings, int index)
{
    // Decided before the index is looked at, so with mode 8 even index 7 gives true.
    if (settings.mode == 8)
        return true;
    const auto& operations = settings.collOperations.operations;
    if (index == -1)
        return std::any_of(operations.begin(), operations.end(),
                           [](const CollOperationParams& op) { return op.userGiven; });
    // The vector is public and may have been shortened, so its real size counts too.
    if (index < 0 || static_cast<std::size_t>(index) >= CollOperationsVector::operationCount
        || static_cast<std::size_t>(index) >= operations.size())
        throw std::logic_error(
            "CollOperationsVector::MustCreateUserGivenCollOps -> Invalid user given coll op index");
    return operations[static_cast<std::size_t>(index)].userGiven;
}

bool MustCreateCollOps(int strategyKind, const AxisControlSettings& settings)
{
    if (strategyKind != 0)
        throw std::runtime_error("todo");
    return MustCreateUserGivenCollOps(settings, -1);
}

} // namespace camcore
