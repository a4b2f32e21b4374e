#pragma once

#include "cadcam/SolidDefinition.h"

#include <memory>
#include <utility>

namespace cadcam {

// A tool part given by a solid. Copies share the solid.
template <typename T>
class ToolPartDefinition
{
public:
    ToolPartDefinition() = default;
    explicit ToolPartDefinition(std::shared_ptr<SolidDefinition<T>> solid_) : solid(std::move(solid_)) {}

    const std::shared_ptr<SolidDefinition<T>>& GetSolid() const { return solid; }

    // A part without a solid takes no room, like a solid without geometry.
    G3dBoundingBox<T> GetBoundingBox3d() const { return solid ? solid->GetBoundingBox3d() : G3dBoundingBox<T>(); }

private:
    std::shared_ptr<SolidDefinition<T>> solid;
};

template <typename T>
class HolderDefinition : public ToolPartDefinition<T>
{
public:
    using ToolPartDefinition<T>::ToolPartDefinition;
};

template <typename T>
class ArborDefinition : public ToolPartDefinition<T>
{
public:
    using ToolPartDefinition<T>::ToolPartDefinition;
};

} // namespace cadcam
