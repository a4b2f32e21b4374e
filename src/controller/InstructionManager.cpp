/*
 * Makes a program's thread wait for the motion it asked for. Each move function builds its move
 * and passes it to submit, which sets the state to Wait, hands the move to the receiver and sleeps
 * on the condition variable. One of the three notify functions, called from another thread,
 * changes the state and wakes it. Mutex, condition and state are shared by both sides, and init
 * must have supplied the receiver first. Only an Abort becomes a language error; after Idle or
 * Stop the move function simply returns.
 */
#include "controller/InstructionManager.h"

#include "controller/LanguageError.h"

#include "common/AppLogger.h"
#include "motion/MotionController.h"

#include <stdexcept>

namespace vtl::controller {

void MotionControllerReceiver::addMovej(rob::MoveJ* move) { controller.addMovej(move); }
void MotionControllerReceiver::addMovel(rob::MoveL* move) { controller.addMovel(move); }
void MotionControllerReceiver::addMovec(rob::MoveC* move) { controller.addMovec(move); }
void MotionControllerReceiver::addMoveabsj(rob::MoveAbsJ* move) { controller.addMoveabsj(move); }
void MotionControllerReceiver::setCirPathMode(rob::CirPathMode mode) { controller.setCirPathMode(mode); }

void InstructionManager::init(MoveReceiver* newReceiver) { receiver = newReceiver; }

const char* InstructionManager::keepSourceFile(const char* sourceFile)
{
    if (!sourceFile)
        return nullptr;
    // Equal texts share one entry, and a set never relocates its elements, so the pointer survives
    // later insertions. Entries are not erased, since a move may still point at one.
    return sourceFiles.emplace(sourceFile).first->c_str();
}

template <typename M, typename Add>
InstructionManager::Status InstructionManager::submit(std::unique_ptr<M> move, const rob::SpeedData& speed,
                                                      const rob::ZoneData& zone, const rob::ToolData& tool,
                                                      const rob::WObjData& wobj, std::int32_t line,
                                                      const char* sourceFile, Add add)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (!receiver)
        throw std::logic_error("the instruction gate has no motion controller");
    // Set before the hand-over and under the lock, so that a quick answer from motion finds Wait.
    // The notifier blocks on the mutex until the wait below releases it, and its wake-up cannot be
    // lost.
    vmStatus = Wait;
    move->speed = speed;
    move->zone = zone;
    move->tool = tool;
    move->wobj = wobj;
    move->programPointer = line;
    move->sourceFile = keepSourceFile(sourceFile);
    try {
        // The receiver gets a raw pointer; from here on this function no longer owns the move and
        // must not touch it.
        add(move.release());
    } catch (...) {
        // nothing waits for a move that was never taken
        vmStatus = Idle;
        throw;
    }
    // The predicate guards against spurious wake-ups. The wait has no timeout: without a
    // notification the program's thread stays here.
    condition.wait(lock, [this] { return vmStatus != Wait; });
    return vmStatus;
}

void InstructionManager::raiseAbort(void* ctx, const char* logText)
{
    if (logText)
        AppLogger::inst().info(logText);
    // Reached only after submit has returned and released the mutex, so leaving by unwinding
    // cannot keep the gate locked.
    RaiseLanguageError(ctx, "err_motion");
}

void InstructionManager::moveJ(void* ctx, const rob::RobTarget& target, const rob::SpeedData& speed,
                               const rob::ZoneData& zone, const rob::ToolData& tool, const rob::WObjData& wobj,
                               std::int32_t line, const char* sourceFile)
{
    auto move = std::make_unique<rob::MoveJ>();
    move->target = target;
    // A Stop is not told apart from Idle here: the call returns normally and the program is left
    // to end by other means.
    if (submit(std::move(move), speed, zone, tool, wobj, line, sourceFile,
               [this](rob::MoveJ* m) { receiver->addMovej(m); }) == Abort)
        raiseAbort(ctx, "InstructionManager::moveJ(): vmstatus is Abort. Unlock and throw.");
}

void InstructionManager::moveL(void* ctx, const rob::RobTarget& target, const rob::SpeedData& speed,
                               const rob::ZoneData& zone, const rob::ToolData& tool, const rob::WObjData& wobj,
                               std::int32_t line, const char* sourceFile)
{
    auto move = std::make_unique<rob::MoveL>();
    move->target = target;
    if (submit(std::move(move), speed, zone, tool, wobj, line, sourceFile,
               [this](rob::MoveL* m) { receiver->addMovel(m); }) == Abort)
        raiseAbort(ctx, "InstructionManager::moveL(): vmstatus is Abort. Unlock and throw.");
}

void InstructionManager::moveC(void* ctx, const rob::RobTarget& circlePoint, const rob::RobTarget& target,
                               const rob::SpeedData& speed, const rob::ZoneData& zone, const rob::ToolData& tool,
                               const rob::WObjData& wobj, std::int32_t line, const char* sourceFile)
{
    auto move = std::make_unique<rob::MoveC>();
    move->circlePoint = circlePoint;
    move->target = target;
    if (submit(std::move(move), speed, zone, tool, wobj, line, sourceFile,
               [this](rob::MoveC* m) { receiver->addMovec(m); }) == Abort)
        raiseAbort(ctx, "InstructionManager::moveC(): vmstatus is Abort. Unlock and throw.");
}

void InstructionManager::moveAbsJ(void* ctx, const rob::JointTarget& target, const rob::SpeedData& speed,
                                  const rob::ZoneData& zone, const rob::ToolData& tool, const rob::WObjData& wobj,
                                  std::int32_t line, const char* sourceFile)
{
    auto move = std::make_unique<rob::MoveAbsJ>();
    move->jointTarget = target;
    // Same path as the other moves, except that the abort is raised without a log line.
    if (submit(std::move(move), speed, zone, tool, wobj, line, sourceFile,
               [this](rob::MoveAbsJ* m) { receiver->addMoveabsj(m); }) == Abort)
        raiseAbort(ctx, nullptr);
}

void InstructionManager::setCirPathMode(rob::CirPathMode mode)
{
    if (!receiver)
        throw std::logic_error("the instruction gate has no motion controller");
    receiver->setCirPathMode(mode);
}

void InstructionManager::initMotion()
{
    AppLogger::inst().info("InstructionManager::initMotion(): entry");
    // A thread sleeping in submit has given the mutex up, so this does not wait for a pending move
    // to finish.
    std::lock_guard<std::mutex> lock(mutex);
    AppLogger::inst().info("InstructionManager::initMotion(): exit");
}

void InstructionManager::notifyNextInst()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Only a waiting move can be released. A late notification therefore cannot turn a Stop or
        // Abort back into Idle.
        if (vmStatus != Wait)
            return;
        vmStatus = Idle;
    }
    condition.notify_all();
}

void InstructionManager::notifyCancelExec()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (vmStatus != Wait) {
            AppLogger::inst().info("InstructionManager::notifyCancelExec(): vmStatus is not Wait, return");
            return;
        }
        vmStatus = Abort;
    }
    condition.notify_all();
    AppLogger::inst().info("InstructionManager::notifyCancelExec(): set vmStatus to Abort.");
}

void InstructionManager::notifyStop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An abort the waiting thread has not yet seen must survive, or its error would not be
        // raised. Unlike the other two notifications, a stop is also recorded when nothing waits;
        // the next submit overwrites it with Wait.
        if (vmStatus == Abort)
            return;
        vmStatus = Stop;
    }
    condition.notify_all();
}

InstructionManager::Status InstructionManager::status() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return vmStatus;
}

} // namespace vtl::controller
