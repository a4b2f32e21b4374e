#pragma once

#include "cadcam/G3dBoundingBox.h"

namespace cadcam {

template <typename T>
class SolidDefinitionVisitorGetter;

// The shape of a tool part that is not given by plain numbers (arbor,
// holder). Callers learn its kind through the visitor and its extent through
// the box in the part's own frame, with z along the tool axis.
template <typename T>
class SolidDefinition
{
public:
    SolidDefinition() = default;
    SolidDefinition(const SolidDefinition&) = default;
    SolidDefinition& operator=(const SolidDefinition&) = default;
    virtual ~SolidDefinition() = default;

    virtual void AcceptVisitor(SolidDefinitionVisitorGetter<T>& visitor) const = 0;
    // The empty box when the solid has no geometry.
    virtual G3dBoundingBox<T> GetBoundingBox3d() const = 0;
};

} // namespace cadcam
