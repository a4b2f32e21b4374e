#pragma once

#include "task/Instruction.h"

#include "rob/JointTargetA.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vtl::task {

class DataItem;
class ToolDataItem;
class WObjDataItem;

// A statement that moves the robot. Its arguments hold the ids of task data
// items, resolved to pointers when built and whenever an argument changes;
// the items belong to the task.
class MoveInst : public Instruction
{
public:
    DataItem* getTargetItem() const;
    DataItem* getCircleItem() const;
    ToolDataItem* getToolItem() const;
    WObjDataItem* getWObjItem() const;
    DataItem* getSpeedItem() const;
    DataItem* getZoneItem() const;

    unsigned getTargetItemId() const;
    unsigned getCircleItemId() const;
    unsigned getToolItemId() const;
    unsigned getWObjItemId() const;
    unsigned getSpeedItemId() const;
    unsigned getZoneItemId() const;

    const std::string& getTargetName() const;
    const std::string& getCircleName() const;
    const std::string& getToolDataName() const;
    const std::string& getWObjName() const;
    const std::string& getSpeedName() const;
    const std::string& getZoneName() const;

    bool hasCircleTarget() const { return circle != nullptr; }
    bool hasSpeeddata(unsigned itemId) const;
    bool hasTooldata(unsigned itemId) const;
    bool hasWobjdata(unsigned itemId) const;
    // The target's id, or the circle point's.
    bool hasTarget(unsigned itemId) const;

    vtl::rob::RobTarget getRobTarget();
    vtl::rob::JointTargetA getJointTargetA();
    vtl::rob::ToolData getToolData();
    // With the anchor resolved.
    vtl::rob::WObjData getWObjData();
    vtl::rob::SpeedData getSpeedData();
    double getTcpPathZone() const;
    bool isUserTaught() const { return !generated; }

    // The nearest move before or after this one in its path.
    std::optional<MoveInst*> getPrevMoveInstruction();
    std::optional<MoveInst*> getNextMoveInstruction();

    // std::logic_error for a kind that has no such argument.
    virtual void setTarget(unsigned itemId) = 0;
    virtual void setCircleTarget(unsigned itemId) = 0;

protected:
    MoveInst(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);

    // Where each reference sits among the arguments; -1 for none.
    struct Layout
    {
        int target;
        int circle;
        int speed;
        int zone;
        int tool;
        int wobj;
    };

    // Resolves every argument, then adopts the targets. A missing, unreadable
    // or wrongly kinded item is an error and changes nothing.
    void resolveArguments(std::span<InstArg* const> args, const Layout& layout);
    void writeTarget(InstArg* argument, unsigned itemId);
    void writeCircle(InstArg* argument, unsigned itemId);
    void writeArgValue(std::span<InstArg* const> args, const Layout& layout, const std::string& name,
                       const std::string& value);
    std::string display(std::string_view prefix) const;

    bool generated = true;
    DataItem* target = nullptr;
    DataItem* circle = nullptr;
    ToolDataItem* tool = nullptr;
    WObjDataItem* wobj = nullptr;
    DataItem* speed = nullptr;
    DataItem* zone = nullptr;
};

class RobTargetInst : public MoveInst
{
protected:
    RobTargetInst(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);
};

class JointTargetInst : public MoveInst
{
protected:
    JointTargetInst(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);
};

// The common shape of the four kinds: their argument block, names and layout.
#define VTL_TASK_MOVE_KIND(Kind, Base, Count)                                                       \
    class Kind : public Base, public InstructionN<Count>                                            \
    {                                                                                                 \
    public:                                                                                           \
        static const std::array<std::string_view, Count> ArgNames;                                    \
        using Base::getArgs;                                                                          \
        explicit Kind(std::shared_ptr<sdf::Element> element);                                         \
        static std::string_view GetArgName(unsigned index);                                          \
        static sdf::ObjectType GetObjectType() { return sdf::ObjectType::Kind; }                      \
        std::string getDisplayString() const override;                                               \
        void setArgValue(const std::string& name, const std::string& value) override;                \
        void setTarget(unsigned itemId) override;                                                     \
        void setCircleTarget(unsigned itemId) override;                                               \
                                                                                                      \
    private:                                                                                          \
        static const Layout layout;                                                                   \
    };

VTL_TASK_MOVE_KIND(MoveL, RobTargetInst, 5)
VTL_TASK_MOVE_KIND(MoveC, RobTargetInst, 6)
VTL_TASK_MOVE_KIND(MoveJ, RobTargetInst, 5)
VTL_TASK_MOVE_KIND(MoveAbsJ, JointTargetInst, 5)

#undef VTL_TASK_MOVE_KIND

} // namespace vtl::task
