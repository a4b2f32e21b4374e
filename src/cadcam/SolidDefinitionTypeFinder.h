#pragma once

#include "cadcam/SolidDefinition.h"

#include <cstdint>

namespace cadcam {

// Tells the kind of a solid definition: base 0, revolved 1, extruded 2,
// mesh 3, turning 4, wire 5, contour turning 6.
class SolidDefinitionTypeFinder : public SolidDefinitionVisitorGetter<double>
{
public:
    void Visit(const WireSolidDefinition<double>&) override { type = 5; }
    void Visit(const ContourTurningSolidDefinition<double>&) override { type = 6; }
    void Visit(const TurningSolidDefinition<double>&) override { type = 4; }
    void Visit(const MeshSolidDefinition<double>&) override { type = 3; }
    void Visit(const ExtrudedSolidDefinition<double>&) override { type = 2; }
    void Visit(const RevolvedSolidDefinition<double>&) override { type = 1; }
    void Visit(const SolidDefinition<double>&) override { type = 0; }

    std::int32_t GetType() const { return type; }

private:
    std::int32_t type = 0;
};

} // namespace cadcam
