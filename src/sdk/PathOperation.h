#pragma once

#include "sdk/Instruction.h"
#include "sdk/MoveInst.h"

#include <vector>

namespace vtl {

// A machining operation that may own one path, read at each call.
class VTL_SDK_EXPORT PathOperation {
public:
    unsigned getId() const;
    // The model's own name: shows a later rename while the operation exists.
    const std::string& getName() const;
    // No path, or a path without a move.
    bool isEmpty() const;
    std::vector<Instruction> getInstructions();
    std::vector<MoveInstruction> getMoveInstructions();
    std::string getComment();
    // One undo step.
    void setComment(const std::string& text);
    // Replaces the whole path by moves through the poses, of the kind and
    // with the data of its first MoveL or MoveJ, as one undo step; the
    // poses' external axes are not used. std::logic_error without a path.
    void replace(const std::vector<AnnotatedPose>& poses);

private:
    friend struct sdk::Access;
    explicit PathOperation(unsigned id) : ref(id) {}

    // The operation's object id, looked up at each call.
    std::uintptr_t ref = 0;
};

} // namespace vtl
