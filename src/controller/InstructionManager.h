#pragma once

#include "motion/InstructionManagerInterface.h"
#include "rob/JointTarget.h"
#include "rob/Move.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/TPCircle.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "rob/ZoneData.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace vtl::motion {
class MotionController;
}

namespace vtl::controller {

// Where the gate hands its moves: a motion controller, or a stand-in. The
// additions run while the gate's mutex is held, so they must only queue the
// move and never call back into the gate synchronously.
class MoveReceiver {
public:
    virtual void addMovej(rob::MoveJ* move) = 0;
    virtual void addMovel(rob::MoveL* move) = 0;
    virtual void addMovec(rob::MoveC* move) = 0;
    virtual void addMoveabsj(rob::MoveAbsJ* move) = 0;
    virtual void setCirPathMode(rob::CirPathMode mode) = 0;

protected:
    ~MoveReceiver() = default;
};

// The receiver over a real motion controller.
class MotionControllerReceiver final : public MoveReceiver {
public:
    explicit MotionControllerReceiver(motion::MotionController& controller) : controller(controller) {}
    void addMovej(rob::MoveJ* move) override;
    void addMovel(rob::MoveL* move) override;
    void addMovec(rob::MoveC* move) override;
    void addMoveabsj(rob::MoveAbsJ* move) override;
    void setCirPathMode(rob::CirPathMode mode) override;

private:
    motion::MotionController& controller;
};

// The meeting point of a running program's thread and its motion controller:
// a motion instruction hands its move over and waits here until motion lets
// the program go on, stops it, or aborts it; an abort raises "err_motion" in
// the program. One language thread uses a gate; the callbacks come from the
// motion controller's threads and from whoever stops motion.
class InstructionManager final : public motion::InstructionManagerInterface {
public:
    enum Status : std::int32_t {
        Idle = 0,
        Wait = 1,
        Stop = 2,
        Abort = 3,
    };

    InstructionManager() = default;
    InstructionManager(const InstructionManager&) = delete;
    InstructionManager& operator=(const InstructionManager&) = delete;

    // The receiver is not owned; it must be set before the first move.
    void init(MoveReceiver* receiver);

    // ctx is the calling program's context. When a move is aborted the
    // error "err_motion" is raised there; without a context (a caller that
    // is not a program) std::runtime_error "err_motion" is thrown instead.
    void moveJ(void* ctx, const rob::RobTarget& target, const rob::SpeedData& speed, const rob::ZoneData& zone,
               const rob::ToolData& tool, const rob::WObjData& wobj, std::int32_t line, const char* sourceFile);
    void moveL(void* ctx, const rob::RobTarget& target, const rob::SpeedData& speed, const rob::ZoneData& zone,
               const rob::ToolData& tool, const rob::WObjData& wobj, std::int32_t line, const char* sourceFile);
    void moveC(void* ctx, const rob::RobTarget& circlePoint, const rob::RobTarget& target,
               const rob::SpeedData& speed, const rob::ZoneData& zone, const rob::ToolData& tool,
               const rob::WObjData& wobj, std::int32_t line, const char* sourceFile);
    void moveAbsJ(void* ctx, const rob::JointTarget& target, const rob::SpeedData& speed,
                  const rob::ZoneData& zone, const rob::ToolData& tool, const rob::WObjData& wobj,
                  std::int32_t line, const char* sourceFile);

    // Straight to the receiver, without the gate's lock.
    void setCirPathMode(rob::CirPathMode mode);
    // Waits until no other thread is inside the gate; changes nothing.
    void initMotion();

    void notifyNextInst() override;
    void notifyCancelExec() override;
    void notifyStop() override;

    Status status() const;

private:
    // Fills the common fields, hands the move over and waits; the final state.
    template <typename M, typename Add>
    Status submit(std::unique_ptr<M> move, const rob::SpeedData& speed, const rob::ZoneData& zone,
                  const rob::ToolData& tool, const rob::WObjData& wobj, std::int32_t line, const char* sourceFile,
                  Add add);
    void raiseAbort(void* ctx, const char* logText);
    // A copy of the source file text that lives as long as the gate: the
    // moves keep the pointer after the program's own text is gone.
    const char* keepSourceFile(const char* sourceFile);

    mutable std::mutex mutex;
    std::condition_variable condition;
    Status vmStatus = Idle;
    MoveReceiver* receiver = nullptr;
    std::set<std::string, std::less<>> sourceFiles;
};

} // namespace vtl::controller
