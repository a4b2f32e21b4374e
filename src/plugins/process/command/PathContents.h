#pragma once

#include <memory>
#include <vector>

namespace sdf {
class Element;
}
namespace vtl::task {
class Path;
}

namespace plugin::process {

// A path's instructions with the target items their moves use, kept as the
// live elements, so that a command that replaces them can give them back
// under their old ids and at their old places.
class PathContents {
public:
    explicit PathContents(const vtl::task::Path& path);

    // Takes every kept instruction out of the path (announced first) and the
    // items no remaining move uses.
    void takeOut(vtl::task::Path& path) const;
    // Rebuilds the items that went and the instructions at their old places,
    // announced.
    void putBack(vtl::task::Path& path) const;

private:
    struct Kept {
        unsigned id = 0;
        std::shared_ptr<sdf::Element> element;
    };
    struct Instruction {
        Kept instruction;
        Kept target;
        Kept circle;
    };
    std::vector<Instruction> m_instructions;
};

// Takes the instructions out of the path (announced first) and then the
// target items.
void RemoveInstructions(vtl::task::Path& path, const std::vector<unsigned>& instructionIds,
                        const std::vector<unsigned>& targetIds);

}  // namespace plugin::process
