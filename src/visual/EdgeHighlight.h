#pragma once

// The scene's record of the hover-highlighted edge; inside the library only.
#include "visual/Scene.h"

#include <TopoDS_Edge.hxx>

namespace vtl::visual {

struct Scene::EdgeHighlight
{
    Visual* visual = nullptr;
    std::uint32_t visualId = 0;
    TopoDS_Edge edge;
};

} // namespace vtl::visual
