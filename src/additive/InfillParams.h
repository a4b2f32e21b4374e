#pragma once

#include "additive/Layer.h"
#include "additive/SolidInfillSections.h"

#include <cstdint>

namespace additive {

struct InfillParams
{
    // 0 parallel lines, 1 offset rings, 2 no infill.
    std::int32_t kind = 0;
    SolidInfillParams solidInfillSectionParams;
    PathCreatorParams solidPathCreationParams;
    PathCreatorParams infillPathCreationParams;
    PathFilterParams pathFilterParams;
    LinkParams solidLinkParams;
    LinkParams infillLinkParams;
    bool solidSectionsEnabled = false;
    // Turn the line angle by pi/2 on odd layers when the line kind's flag
    // is set too.
    bool alternateAngle = false;
    bool alternateInfillLines = true;
    bool alternateSolidLines = true;
    double angle = 0; // radians
    // The distance between neighbouring lines or rings, and their bead width.
    double spacing = 1.0;
    double outlineOffset = 0;
    bool unsupportedOption = false;
    bool connectLinesAlongContour = false;
};

} // namespace additive
