#include "qmlgui/Utils.h"

#include "visual/PreviewVisualsHelper.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace vtl::gui {

namespace {

using sdf::ObjectType;
using Kind = TreeItemType;

// Object kinds with a tree row; the last row maps one way only.
constexpr std::array<std::pair<ObjectType, Kind>, 18> KindTable{{
    {ObjectType::Assembly, Kind::Assembly},
    {ObjectType::Part, Kind::Part},
    {ObjectType::Body, Kind::Body},
    {ObjectType::Link, Kind::Link},
    {ObjectType::Manipulator, Kind::Manipulator},
    {ObjectType::Tool, Kind::Tool},
    {ObjectType::Device, Kind::Device},
    {ObjectType::MoveL, Kind::MoveL},
    {ObjectType::MoveC, Kind::MoveC},
    {ObjectType::MoveJ, Kind::MoveJ},
    {ObjectType::MoveAbsJ, Kind::MoveAbsJ},
    {ObjectType::WObjDataItem, Kind::WObjData},
    {ObjectType::ToolDataItem, Kind::ToolData},
    {ObjectType::SpeedDataItem, Kind::SpeedData},
    {ObjectType::ToolFrame, Kind::ToolFrame},
    {ObjectType::DeviceFrame, Kind::DeviceFrame},
    {ObjectType::Wrist, Kind::Wrist},
    {ObjectType::ProcessOperation, Kind::ProcessOperation},
}};

using visual::PreviewVisualsHelper;

// Before the scene exists there is nothing to preview in.
template <typename Method, typename Arg>
void forward(Method method, const Arg& value)
{
    if (PreviewVisualsHelper* helper = PreviewVisualsHelper::Get())
        (helper->*method)(value);
}

} // namespace

TreeItemType Utils::ObjectTypeToGui(sdf::ObjectType type)
{
    for (const auto& [object, kind] : KindTable)
        if (object == type)
            return kind;
    return Kind::UnknownType;
}

sdf::ObjectType Utils::GuiTypeToObject(TreeItemType type)
{
    if (type == Kind::UnknownType)
        return ObjectType::None;
    for (std::size_t i = 0; i + 1 < KindTable.size(); ++i)
        if (KindTable[i].second == type)
            return KindTable[i].first;
    throw std::invalid_argument("Invalid ItemType");
}

void Utils::AddPrimaryFrom(const rob::PosTemplate<float>& p) { forward(&PreviewVisualsHelper::addPrimaryFrom, p); }
void Utils::AddPrimaryTo(const rob::PosTemplate<float>& p) { forward(&PreviewVisualsHelper::addPrimaryTo, p); }
void Utils::AddAxisXFrom(const rob::PosTemplate<float>& p) { forward(&PreviewVisualsHelper::addAxisXFrom, p); }
void Utils::AddAxisXTo(const rob::PosTemplate<float>& p) { forward(&PreviewVisualsHelper::addAxisXTo, p); }
void Utils::AddAxisYFrom(const rob::PosTemplate<float>& p) { forward(&PreviewVisualsHelper::addAxisYFrom, p); }
void Utils::AddAxisYTo(const rob::PosTemplate<float>& p) { forward(&PreviewVisualsHelper::addAxisYTo, p); }
void Utils::SetPrimaryLineSelected(bool selected) { forward(&PreviewVisualsHelper::setPrimaryLineSelected, selected); }
void Utils::AddPreviewUserFrame(const rob::PoseTemplate<float>& pose)
{
    forward(&PreviewVisualsHelper::addPreviewUserFrame, pose);
}
void Utils::AddPreviewObjectFrame(const rob::PoseTemplate<float>& pose)
{
    forward(&PreviewVisualsHelper::addPreviewObjectFrame, pose);
}

} // namespace vtl::gui
