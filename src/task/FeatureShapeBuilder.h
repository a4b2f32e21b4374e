#pragma once

#include <memory>

namespace sdf {
class Element;
}

namespace vtl::task {

class FeatureShape;

// Makes feature shapes; holds no state.
class FeatureShapeBuilder
{
public:
    // The shape stored in the "feature_shape" child of element; empty for no
    // element, no such child or a kind text that names no kind. A zero first
    // edge direction throws std::overflow_error.
    static std::shared_ptr<FeatureShape> Load(std::shared_ptr<sdf::Element> element);
};

} // namespace vtl::task
