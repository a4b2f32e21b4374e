/*
 * Translates between station objects and what the GUI works with. PoseFromVariant checks and
 * normalises poses from C++ or QML, the two type conversions read one shared table in opposite
 * directions, and the preview functions pass their argument through forward to the scene's helper.
 * The functions keep no state of their own.
 */
#include "qmlgui/Utils.h"

#include <QJSValue>

#include "visual/PreviewVisualsHelper.h"

#include <array>
#include <cmath>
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
    // The helper is fetched on each call, so a preview call made too early is dropped without an
    // error and later ones work.
    if (PreviewVisualsHelper* helper = PreviewVisualsHelper::Get())
        (helper->*method)(value);
}

} // namespace

std::optional<rob::PoseTemplate<double>> Utils::PoseFromVariant(const QVariant& value)
{
    using Pose = rob::PoseTemplate<double>;
    // A pose handed over from C++ is returned as it is, without the normalising below.
    if (value.metaType() == QMetaType::fromType<Pose>())
        return value.value<Pose>();
    // A QML array arrives as a script value.
    const QVariant plain =
        value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    // A string is refused explicitly, whatever canConvert says about it.
    if (!plain.canConvert<QVariantList>() || plain.metaType() == QMetaType::fromType<QString>())
        return std::nullopt;
    const QVariantList list = plain.toList();
    if (list.size() != 7)
        return std::nullopt;
    double n[7];
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        // Numeric strings inside the list convert too; one entry that does not convert rejects the
        // whole pose.
        n[i] = list[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Panes hold single-precision quaternions: made a unit one again.
    const double norm = std::sqrt(n[3] * n[3] + n[4] * n[4] + n[5] * n[5] + n[6] * n[6]);
    // Written as a negation so that a NaN norm is refused along with zero, before the division.
    if (!(norm > 0))
        return std::nullopt;
    // Only the quaternion is scaled: 10, 20, 30, 0, 0, 0, 2 has norm 2 and gives position (10, 20,
    // 30) with quaternion (0, 0, 0, 1).
    return Pose(rob::PosTemplate<double>(n[0], n[1], n[2]),
                rob::OrientTemplate<double>(n[3] / norm, n[4] / norm, n[5] / norm, n[6] / norm));
}

TreeItemType Utils::ObjectTypeToGui(sdf::ObjectType type)
{
    for (const auto& [object, kind] : KindTable)
        if (object == type)
            return kind;
    return Kind::UnknownType;
}

sdf::ObjectType Utils::GuiTypeToObject(TreeItemType type)
{
    // UnknownType has no table row, so without this case it would end in the throw.
    if (type == Kind::UnknownType)
        return ObjectType::None;
    // Stops before the last of the 18 rows, so ProcessOperation is not found and throws. A new
    // two-way kind therefore has to go above that row.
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
