#pragma once

#include "sdformat/Element.h"
#include "sdformat/SdfNode.h"

#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/ZoneData.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace vtl::task {

class Task;

// One named datum of a task over a "dataitem" element directly under the
// task's element. The value lives in the element's "value" child: every read
// goes there and every write changes it at once. A plain DataItem holds a
// value of a type that has no kind of its own (a pose, a number).
class DataItem : public sdf::SdfNode
{
public:
    // The object of the kind the stored value's type selects. With a task,
    // the element is first appended under the task's element (it must have no
    // parent then); without one it must be there already. On failure nothing
    // stays registered, listed or appended.
    static DataItem* Create(std::shared_ptr<sdf::Element> element, Task* task);
    // Takes the item out of its task's list and out of the system.
    // std::out_of_range, changing nothing, for an unregistered id.
    static void Remove(unsigned id);

    // A new "dataitem" element under the task element: id, name, "is_builtin"
    // and the value typed with its value-type name.
    template <typename T>
    static std::shared_ptr<sdf::Element> BuildElement(const std::shared_ptr<sdf::Element>& taskElement, unsigned id,
                                                      std::string_view name, const T& value, bool builtin);

    DataItem(const DataItem&) = default;
    DataItem& operator=(const DataItem&) = default;
    ~DataItem() override;

    // The owning task, through the registry; std::out_of_range when it is gone.
    Task* getTask() const;
    unsigned getTaskId() const { return taskId; }
    bool isBuiltin() const { return builtin; }

    // Identity, and no effect: calls the kinds without a pose do not expect.
    vtl::rob::PoseTemplate<double> getPose() const override;
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

    // std::bad_any_cast when the value is of another type.
    template <typename T>
    T getValue() const
    {
        return element->as<T>("value");
    }
    // A value the station could not read back (a target out of reach, a
    // load below 0 kg, a quaternion without length) is refused with
    // std::invalid_argument, whichever pane, request or program sets it.
    template <typename T>
    void setValue(const T& value)
    {
        requireStorable(std::any(value));
        element->set("value", value);
    }

protected:
    void requireStorable(const std::any& value) const;
    // what names the item in the message.
    static void RequireStorable(const std::any& value, const std::string& what);

    // Checks that the element is a "dataitem" directly under a "task" element
    // (std::logic_error otherwise) and reads the task id and built-in flag.
    DataItem(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);

    // Puts a constructed item into its task's list and registers it; on
    // failure deletes the item, leaves nothing listed and rethrows.
    static void Enlist(DataItem* item);
    // The owning task; std::logic_error when the object under the task id is
    // no task.
    Task* requireTask() const;

    bool builtin = false;
    unsigned taskId = 0;
};

template <typename T>
std::shared_ptr<sdf::Element> DataItem::BuildElement(const std::shared_ptr<sdf::Element>& taskElement, unsigned id,
                                                     std::string_view name, const T& value, bool builtin)
{
    RequireStorable(std::any(value), "data item '" + std::string(name) + "'");
    auto element = taskElement->appendObject("dataitem", id, name);
    try {
        element->set("is_builtin", builtin);
        element->set("value", value);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
    return element;
}

class ToolDataItem : public DataItem
{
public:
    static ToolDataItem* Build(Task* task, unsigned id, const vtl::rob::ToolData& value, std::string_view name);
    static ToolDataItem* Create(std::shared_ptr<sdf::Element> element);

    bool isTool0() const;
    vtl::rob::ToolData getToolDataAsIs() const { return getValue<vtl::rob::ToolData>(); }
    // Writes the value, moves the item to the wrist (robot-held) or the
    // controller and announces the change.
    void modifyToolData(const vtl::rob::ToolData& value);
    // Replaces the tool frame only; no announcement.
    void updateTFrame(const vtl::rob::PoseTemplate<double>& pose);

    // The tool frame; setPose has no effect.
    vtl::rob::PoseTemplate<double> getPose() const override;

private:
    explicit ToolDataItem(std::shared_ptr<sdf::Element> element);
    void placeFor(const vtl::rob::ToolData& value);
};

class SpeedDataItem : public DataItem
{
public:
    static SpeedDataItem* Build(Task* task, unsigned id, const vtl::rob::SpeedData& value, std::string_view name);
    static SpeedDataItem* Create(std::shared_ptr<sdf::Element> element);

    // Writes the value and announces it with the task's id.
    void modify(const vtl::rob::SpeedData& value);

private:
    explicit SpeedDataItem(std::shared_ptr<sdf::Element> element);
};

// Zone items come from a task's defaults or from existing elements only.
class ZoneDataItem : public DataItem
{
public:
    static ZoneDataItem* Create(std::shared_ptr<sdf::Element> element);

private:
    explicit ZoneDataItem(std::shared_ptr<sdf::Element> element);
};

// A Cartesian target. It belongs to the move instruction that uses it, which
// makes itself the item's visual parent.
class RobTargetDataItem : public DataItem
{
public:
    static RobTargetDataItem* Build(Task* task, unsigned id, const vtl::rob::RobTarget& value, std::string_view name);
    static RobTargetDataItem* Create(std::shared_ptr<sdf::Element> element);

    // Position and orientation of the stored target; no announcement.
    vtl::rob::PoseTemplate<double> getPose() const override;
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;
    // Keeps the position.
    void setOrient(const vtl::rob::OrientTemplate<double>& orient);
    vtl::rob::ConfData getConfData() const;
    void setConfData(const vtl::rob::ConfData& conf);
    vtl::rob::ExtJoint getExtJoint() const;
    void setExtJoint(const vtl::rob::ExtJoint& axes);
    // False only when all six axes are exactly the unused value.
    bool hasExtJoint() const;
    // The move that uses the target; 0 while none has adopted it.
    unsigned getInstructionId() const { return visParentId; }

private:
    explicit RobTargetDataItem(std::shared_ptr<sdf::Element> element);
};

// A joint target. Its pose (the tool centre point its joints give, which the
// caller gets from the controller) is kept with the object only.
class JointTargetDataItem : public DataItem
{
public:
    static JointTargetDataItem* Build(Task* task, unsigned id, const vtl::rob::JointTargetA& value,
                                      std::string_view name, const vtl::rob::PoseTemplate<double>& pose);
    static JointTargetDataItem* Create(std::shared_ptr<sdf::Element> element);

    vtl::rob::JointTargetA getJointTargetA() const { return getValue<vtl::rob::JointTargetA>(); }
    void setJointTargetA(const vtl::rob::JointTargetA& value) { setValue(value); }
    vtl::rob::RobJointA getRobJointA() const;
    vtl::rob::ExtJoint getExtJoint() const;
    void setExtJoint(const vtl::rob::ExtJoint& axes);

    // The kept pose; the element is not touched.
    vtl::rob::PoseTemplate<double> getPose() const override;
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;
    unsigned getInstructionId() const { return visParentId; }

private:
    explicit JointTargetDataItem(std::shared_ptr<sdf::Element> element);
};

} // namespace vtl::task
