#pragma once

#include "sdformat/SdfObject.h"

#include "rob/Pose.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vtl {
class ControllerInterface;
}
namespace vtl::layout {
class Manipulator;
}
namespace sdf {
class WristInterface;
}

namespace vtl::task {

class DataItem;
class Operation;
class Path;

// One robot program of the station, over a "task" element: bound to a robot
// through its wrist, run by one controller, owning its data items, paths and
// operations.
class Task : public sdf::SdfObject
{
public:
    // Writes a new "task" element with the default data under the station
    // element and creates the task from it. id is drawn by the caller; name is
    // the robot's name. The caller binds the wrist to the result.
    static Task* Build(unsigned id, std::string_view name, vtl::layout::Manipulator* manipulator,
                       sdf::WristInterface* wrist, unsigned controllerId);
    // Creates, registers and fills the task of an existing element. On failure
    // nothing stays registered or listed, and the element is unchanged.
    static Task* Create(std::shared_ptr<sdf::Element> element, vtl::layout::Manipulator* manipulator,
                        sdf::WristInterface* wrist);

    // A copy would delete the shared data items a second time.
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    // Unregisters and deletes the operations, the paths and the data items
    // and leaves the task registry.
    ~Task() override;

    unsigned getControllerId() const { return controllerId; }
    // Null when the object registered under the controller id is no
    // controller; std::out_of_range when nothing is registered there.
    vtl::ControllerInterface* getController() const;
    vtl::layout::Manipulator* getManipulator() const { return manipulator; }
    unsigned getManipulatorId() const;
    unsigned getWristId() const;
    DataItem* getTool0() const { return tool0; }
    DataItem* getWobj0() const { return wobj0; }
    const std::vector<Path*>& getPaths() const { return paths; }
    const std::vector<DataItem*>& getDataItems() const { return dataItems; }
    const std::vector<Operation*>& getOperations() const { return operations; }
    std::vector<unsigned> getPathIds();

    void addPath(Path* path);
    // Erases every occurrence; deletes nothing.
    void removePath(Path* path);
    void addDataItem(DataItem* item);
    // Erases every occurrence; deletes nothing.
    void removeDataItem(DataItem* item);
    void addOperation(Operation* operation);
    // Erases every occurrence; deletes nothing.
    void removeOperation(Operation* operation);

    // Whether some move in one of the task's paths uses the item.
    bool isSpeeddataInUse(unsigned itemId);
    bool isTooldataInUse(unsigned itemId);
    bool isWobjdataInUse(unsigned itemId);

    // Id of the speed data item named exactly name; 0 when there is none.
    unsigned getSpeedId(const std::string& name) const;
    // Re-poses what is given relative to the robot's base after the task
    // frame moved by delta: stationary tools, programmed user frames and the
    // targets of moves in wobj0.
    void updateUlvarObjects(const vtl::rob::PoseTemplate<double>& delta);

    static bool GetZoneUsePercent();
    // Zone data of new tasks is named FINE, CNT0 ... CNT100 from now on. There
    // is no way back.
    static void SetZoneUsePercent();

private:
    Task(std::shared_ptr<sdf::Element> element, vtl::layout::Manipulator* manipulator, sdf::WristInterface* wrist);

    unsigned controllerId = 0;
    DataItem* tool0 = nullptr;
    DataItem* wobj0 = nullptr;
    vtl::layout::Manipulator* manipulator = nullptr;
    sdf::WristInterface* wrist = nullptr;
    std::vector<Path*> paths;
    std::vector<DataItem*> dataItems;
    std::vector<Operation*> operations;

    static std::atomic<bool> usePercent;
};

} // namespace vtl::task
