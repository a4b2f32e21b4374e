#pragma once

#include "sdformat/SdfNode.h"

#include <memory>
#include <string>

namespace vtl::layout {

// A free frame of reference of the station, optionally anchored to another
// object (its visual parent) and then moving with it.
class Frame : public sdf::SdfNode
{
public:
    ~Frame() override;

    // std::logic_error "object exists" for a taken id.
    static Frame* Create(std::shared_ptr<sdf::Element> element);
    // Appends a "frame" element to the station element and creates the frame
    // from it; on failure the element is taken out again. id must be fresh.
    static Frame* Build(unsigned id, const std::string& name, const vtl::rob::PoseTemplate<double>& pose,
                        unsigned anchor);

    bool hasAnchor() const { return visParentId != 0; }

private:
    explicit Frame(std::shared_ptr<sdf::Element> element);
};

} // namespace vtl::layout
