#pragma once

#include "layout/AttachableNode.h"

#include <memory>
#include <vector>

namespace vtl::layout {

class Body;

// One geometric model made of bodies. The part owns its bodies: they are
// registered objects, unregistered and deleted with it.
class Part : public AttachableNode
{
public:
    Part(const Part&) = default;
    Part& operator=(const Part&) = default;
    ~Part() override;

    // Registers the part and a body for each "body" element, in document
    // order. On failure nothing stays registered.
    static Part* Create(std::shared_ptr<sdf::Element> element);

    // A registered body whose element has no parent element yet.
    void addBody(Body* body);
    // In the order in which they were added.
    const std::vector<Body*>& getBodies() const { return bodies; }

private:
    friend class Body;

    explicit Part(std::shared_ptr<sdf::Element> element);

    void removeBody(Body* body);

    std::vector<Body*> bodies;
};

} // namespace vtl::layout
