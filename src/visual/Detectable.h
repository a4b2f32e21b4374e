#pragma once

#include "sdformat/Element.h"
#include "sdformat/SdfNode.h"

namespace vtl::visual {

// Whether sensors see a body: the "detectable" flag of the part or link that
// holds it, true when it has none. Read without creating, as the document is
// not changed on the render thread.
inline bool BodyIsDetectable(const sdf::SdfNode* body)
{
    const auto element = body ? body->getElement() : nullptr;
    const auto holder = element ? element->parent() : nullptr;
    return !holder || holder->Get<bool>("detectable", true);
}

} // namespace vtl::visual
