#pragma once

#include "qmlgui/model/TreeItemType.h"

#include "rob/Pos.h"
#include "rob/Pose.h"
#include "sdformat/ObjectType.h"

#include <QVariant>

#include <optional>

namespace vtl::gui {

// Conversions between station object kinds and tree item kinds, and
// forwarders to the preview-frame visuals of the scene.
class Utils
{
public:
    // UnknownType for a kind without a tree row.
    static TreeItemType ObjectTypeToGui(sdf::ObjectType type);
    // The way back; UnknownType gives object kind 0. Throws
    // std::invalid_argument("Invalid ItemType") for every other kind without
    // a way back (ProcessOperation maps only one way).
    static sdf::ObjectType GuiTypeToObject(TreeItemType type);

    // A pose as C++ hands it over (the value itself) or as the panes do
    // (seven numbers: x, y, z, then the quaternion w, x, y, z); nothing for
    // anything else.
    static std::optional<rob::PoseTemplate<double>> PoseFromVariant(const QVariant& value);

    static void AddPrimaryFrom(const rob::PosTemplate<float>& p);
    static void AddPrimaryTo(const rob::PosTemplate<float>& p);
    static void AddAxisXFrom(const rob::PosTemplate<float>& p);
    static void AddAxisXTo(const rob::PosTemplate<float>& p);
    static void AddAxisYFrom(const rob::PosTemplate<float>& p);
    static void AddAxisYTo(const rob::PosTemplate<float>& p);
    static void SetPrimaryLineSelected(bool selected);
    static void AddPreviewUserFrame(const rob::PoseTemplate<float>& pose);
    static void AddPreviewObjectFrame(const rob::PoseTemplate<float>& pose);
};

} // namespace vtl::gui
