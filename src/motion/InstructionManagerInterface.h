#pragma once

namespace vtl::motion {

// What a motion controller tells the source of program moves (the instruction
// gate of a motion task), whose language thread waits for the move it handed
// over. Called on the runner's and the planner's threads.
class InstructionManagerInterface {
public:
    // The waiting move has progressed far enough: let the program go on.
    virtual void notifyNextInst() = 0;
    // The waiting move failed: the program raises its motion error.
    virtual void notifyCancelExec() = 0;
    // Motion was stopped: let the program go on in the stopped state.
    virtual void notifyStop() = 0;
};

} // namespace vtl::motion
