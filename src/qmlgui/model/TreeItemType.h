/*
 * Defines the kinds of object-tree rows once, as a macro list that each user expands with a macro
 * of its own. Here it becomes TreeItemType; the tree model expands it again for the enumeration
 * QML sees, and the name table behind typeKeyName and typeDisplayName is a third expansion. The
 * enumerators have no initialisers, so a kind's value is its place in the list counted from 0:
 * UnknownType is 0, Station 1, Body 7, Frame 11. A kind put in the middle raises the value of
 * those after it by one, in the enumerations and the table alike.
 */
#pragma once

#include <QString>

#include <cstdint>

namespace sdf {
// Declaring the enumeration with its underlying type makes it complete enough to be passed by
// value, so users of this header need not include the SDF header. The type given here has to be
// the one in the definition: C++ rejects two declarations of one enumeration with different
// underlying types, and TreeItemType.cpp, which includes both headers, would stop compiling. The
// enumerators themselves are not known through this line, so code that names one, such as the
// switches of the two conversion functions, has to include the full definition.
enum class ObjectType : std::uint64_t;
}

// The kinds of object-tree rows: enumerator, key name (icon stem and type
// name; null for none) and display name (null for none), in value order.
// One list feeds the enumeration, the QML enumeration of the tree model and
// both name tables, so they cannot drift apart.
#define VTL_TREE_ITEM_TYPES(X)                                                    \
    X(UnknownType, nullptr, nullptr)                                              \
    X(Station, "station", nullptr)                                                \
    X(Manipulator, "manipulator", "Manipulator")                                  \
    X(Device, "device", "Device")                                                 \
    X(SmartComponent, "smart_component", "SmartComponent")                        \
    X(Assembly, "assembly", "Assembly")                                           \
    X(Part, "part", "Part")                                                       \
    X(Body, "body", "Body")                                                       \
    X(PointCloud, "pointcloud", "PointCloud")                                     \
    X(Tool, "tool", "Tool")                                                       \
    X(Link, "link", nullptr)                                                      \
    X(Frame, "frame", "Frame")                                                    \
    X(ToolFrame, "frame", "Frame")                                                \
    X(DeviceFrame, "frame", "Frame")                                              \
    X(MountingFrame, "frame", "Frame")                                            \
    X(AttachmentReference, "attachment_reference", nullptr)                       \
    X(Task, "task", nullptr)                                                      \
    X(ToolDataGroup, "tooldataGroup", nullptr)                                    \
    X(ToolData, "tooldata", "Tooldata")                                           \
    X(SpeedDataGroup, "speeddataGroup", nullptr)                                  \
    X(SpeedData, "speeddata", nullptr)                                            \
    X(WObjGroup, "wobjGroup", nullptr)                                            \
    X(WObjData, "wobjdata", "Wobjdata")                                           \
    X(WObj_OFrame, "wobjdata_oframe", nullptr)                                    \
    X(Path, "path", nullptr)                                                      \
    X(MoveL, "movel", "Target")                                                   \
    X(MoveC, "movec", "Target")                                                   \
    X(MoveJ, "movej", "Target")                                                   \
    X(MoveAbsJ, "moveabsj", "Target")                                             \
    X(ActionInst, "action_inst", nullptr)                                         \
    X(ControllerSystem, "controller_system", nullptr)                             \
    X(UlvarHome, "ulvar_home", nullptr)                                           \
    X(MechanicalUnitGroup, "mechanicalunitgroup", nullptr)                        \
    X(MechanicalUnitGroupParent, "mechanicalunitgroupparent", nullptr)            \
    X(MechanicalUnitParent, "mechanicalunitparent", nullptr)                      \
    X(MechanicalUnitManipulator, "mechanicalunit_manipulator", nullptr)           \
    X(MechanicalUnitExternalAxis, "mechanicalunit_externalaxis", nullptr)         \
    X(ControllerTaskGroup, "controller_taskgroup", nullptr)                       \
    X(ControllerTask, "controller_task", nullptr)                                 \
    X(ControllerConfig, "controller_config", nullptr)                             \
    X(ControllerEventlog, "controller_eventlog", nullptr)                         \
    X(ControllerIO, "controller_io", nullptr)                                     \
    X(UlvarSource, "ulvar_source", nullptr)                                       \
    X(UlvarTask, "ulvar_task", nullptr)                                           \
    X(UlvarModule, "ulvar_task", nullptr)                                         \
    X(UlvarFile, "ulvar_module", nullptr)                                         \
    X(ControllerSignal, "controller_signal", nullptr)                             \
    X(Links, "mechanism", nullptr)                                                \
    X(Joints, "mechanism", nullptr)                                               \
    X(Frames, "mechanism", nullptr)                                               \
    X(Joint, "joint", nullptr)                                                    \
    X(Dependencies, "mechanism", nullptr)                                         \
    X(Dependency, "dependency", nullptr)                                          \
    X(ViewPoint, "view_point", nullptr)                                           \
    X(AnalogSignal, "analogsignal", nullptr)                                      \
    X(DigitalSignal, "digitalsignal", nullptr)                                    \
    X(TCP, "tcp", nullptr)                                                        \
    X(TCPOrientation, "tcporientation", nullptr)                                  \
    X(TCPPosition, "tcpposition", nullptr)                                        \
    X(RobotConfiguration, "robotconfiguration", nullptr)                          \
    X(OperationGroup, "operationgroup", nullptr)                                  \
    X(ProcessOperation, "process_operation", nullptr)                             \
    X(ProcessSubOperation, "processsub_operation", nullptr)                       \
    X(GenericOperation, "genericoperation", nullptr)                              \
    X(CompoundOperation, "compound_operation", nullptr)                           \
    X(BaseFace, "baseface", nullptr)                                              \
    X(SideFace, "sideface", nullptr)                                              \
    X(Wrist, nullptr, nullptr)

// Keeps the first column of an entry and drops the other two, so X(Body, "body", "Body") becomes
// "Body,". The comma after the last entry is legal in an enumerator list. The macro stays defined
// after its use below because TreeModel expands the list with it again for TreeModel::ItemType;
// undefining it here would break that header. As both enumerations come from the same entries in
// the same order, a number taken from one names the same kind in the other.
#define VTL_TREE_ITEM_ENUMERATOR(name, key, display) name,

namespace vtl::gui {

// The kind of an object-tree row; it picks the row's icon and check box.
enum class TreeItemType : int { VTL_TREE_ITEM_TYPES(VTL_TREE_ITEM_ENUMERATOR) };

// std::logic_error "ItemType string not found" for kinds without a key.
QString typeKeyName(TreeItemType t);
// Translated in the context "TreeItemType"; std::logic_error
// "ItemType display name not found" for kinds without one.
QString typeDisplayName(TreeItemType t);
// std::logic_error "Instruction ObjectType not found" for other objects.
TreeItemType instructionTypeToItemType(sdf::ObjectType t);
// Feature operations show as process sub-operations; std::logic_error
// "Operation ObjectType not found" for other objects, compound ones included.
TreeItemType operationTypeToItemType(sdf::ObjectType t);

} // namespace vtl::gui
