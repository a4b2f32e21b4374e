// A stand-in for the 3D view under the mouse handler and a log of what the
// handler emits, shared by the pick, hover and point-selection tests.
#pragma once

#include "qmlgui/MouseHandler.h"
#include "qmlgui/ViewPick.h"
#include "qmlgui/model/GeometryToolsModel.h"

#include "broker/BrokerTypes.h"
#include "broker/SignalBrokerPrivate.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <QObject>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace viewpick {

using vtl::VisualType;
using vtl::gui::CloudPoints;
using vtl::gui::MouseHandler;
using vtl::gui::ViewPick;
using Pos = vtl::rob::PosTemplate<float>;

// Six significant digits with trailing zeros dropped keep float noise out of the expected text:
// 2.5f gives "2.5" and 1234567 gives "1.23457e+06". Anything closer to zero than 5e-4 is replaced
// by 0.0 first, so -0.0001 and negative zero both read "0" rather than "-0.0001" or "-0".
inline std::string num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::abs(v) < 5e-4 ? 0.0 : v);
    return text;
}

// The whole flag value has to match one of the three cases. A value with further bits set, such as
// Select combined with Rows, falls to the default and is written as its number, so it can't pass
// for a plain "add".
inline std::string flagName(QItemSelectionModel::SelectionFlag flag)
{
    switch (int(flag)) {
    case QItemSelectionModel::ClearAndSelect: return "replace";
    case QItemSelectionModel::Select: return "add";
    case QItemSelectionModel::Deselect: return "remove";
    default: return std::to_string(int(flag));
    }
}

// Takes any map from cloud id to a range of indices, which lets the scene calls and the broker's
// results share one notation. Clouds 7 with 3,4 and 2 with 9 give "{2:9 7:3,4}"; an empty map
// gives "{}".
template <typename Map>
std::string pointsText(const Map& points)
{
    // Copying into an ordered map makes the cloud order independent of the source container. The
    // indices are not sorted: they stay in the order in which their container yields them.
    std::map<unsigned, std::vector<unsigned long long>> sorted;
    for (const auto& [cloud, indices] : points)
        sorted[cloud].assign(indices.begin(), indices.end());
    std::string text = "{";
    for (const auto& [cloud, indices] : sorted) {
        // The text starts as the single character "{", so a size above 1 means a cloud has already
        // been written and a separating space is due.
        text += (text.size() > 1 ? " " : "") + std::to_string(cloud) + ":";
        for (std::size_t i = 0; i < indices.size(); ++i)
            text += (i ? "," : "") + std::to_string(indices[i]);
    }
    return text + "}";
}

// Answers picks and gestures with what a test sets and records every change
// the handler asks of the scene and the trees, as one line each.
class FakeView : public vtl::gui::ViewPicking
{
public:
    // The view registers itself for its own lifetime. The destructor installs null without
    // restoring an earlier view, so keep only one alive at a time.
    FakeView() { Install(this); }
    ~FakeView() override { Install(nullptr); }

    // Returned for every pick whatever the coordinates, until the test assigns another one.
    ViewPick next;
    // While unset, pickPointInCloud answers with a default-constructed ViewPick.
    std::optional<ViewPick> cloud;
    // One result shared by the box, convex and lasso gestures; the recorded line tells which of
    // them was asked.
    CloudPoints gesture;
    // Grows in call order and is never emptied here, so a test that checks one step alone has to
    // clear it beforehand. The two pick methods leave no line.
    std::vector<std::string> calls;

    ViewPick pick(float, float) override { return next; }
    ViewPick pickPointInCloud(float, float) override { return cloud ? *cloud : ViewPick{}; }
    CloudPoints boxSelectPointCloud(float x0, float y0, float x1, float y1) override
    {
        // The corners are written in the order received, without sorting them into minimum and
        // maximum, so the drag direction stays visible.
        calls.push_back("box " + num(x0) + " " + num(y0) + " " + num(x1) + " " + num(y1));
        return gesture;
    }
    CloudPoints convexSelectPointCloud(const std::vector<Pos>& outline) override
    {
        calls.push_back("convex " + outlineText(outline));
        return gesture;
    }
    CloudPoints lassoSelectPointCloud(const std::vector<Pos>& outline) override
    {
        calls.push_back("lasso " + outlineText(outline));
        return gesture;
    }

    void clearHighlight() override { calls.push_back("clear"); }
    void highlight(const ViewPick& p, std::size_t link) override
    {
        // The id comes from the chain entry at the given link, not from p.id(). The line has the
        // same form as that of highlightById, so the log does not tell the two calls apart.
        calls.push_back("highlight " + std::to_string(p.chain.at(link).id));
    }
    void highlightById(std::uint32_t id) override { calls.push_back("highlight " + std::to_string(id)); }
    void highlightFace(const ViewPick& p, std::uint32_t face) override
    {
        calls.push_back("face " + std::to_string(p.id()) + ":" + std::to_string(face));
    }
    void highlightEdge(const ViewPick& p, const TopoDS_Edge&) override
    {
        // The edge itself is not recorded; only the id of the picked object can be checked.
        calls.push_back("edge " + std::to_string(p.id()));
    }
    void showSelectedPoints(const CloudPoints& points) override { calls.push_back("scene " + pointsText(points)); }
    void selectInTree(std::uint32_t id, vtl::gui::TreeItemType kind, QItemSelectionModel::SelectionFlag flag) override
    {
        calls.push_back("tree " + vtl::gui::typeKeyName(kind).toStdString() + " " + std::to_string(id) + " " +
                        flagName(flag));
    }
    void selectCloudsInLayoutTree(const std::vector<std::uint32_t>& ids) override
    {
        // Ids keep the order they were passed in, and an empty list still leaves the line "layout
        // []".
        std::string text = "layout [";
        for (std::size_t i = 0; i < ids.size(); ++i)
            text += (i ? " " : "") + std::to_string(ids[i]);
        calls.push_back(text + "]");
    }

private:
    // Commas join the coordinates of a point and spaces separate points, as in "0,0,1 2,0,1". An
    // empty outline gives empty text, leaving the caller's line with its trailing space.
    static std::string outlineText(const std::vector<Pos>& outline)
    {
        std::string text;
        for (const Pos& p : outline)
            text += (text.empty() ? "" : " ") + num(p.x) + "," + num(p.y) + "," + num(p.z);
        return text;
    }
};

// The handler's click and hover signals and the broker's pick events, one
// line each in emission order; keys and buttons are left out unless asked.
class SignalLog
{
public:
    // Connects everything at once, so only signals emitted after construction are logged. The
    // slots capture this, which ties them to the log's address.
    explicit SignalLog(MouseHandler* h, bool withKeys = false) : keys(withKeys)
    {
        auto* b = vtl::broker::SignalBrokerPrivate::inst();
        using B = vtl::broker::SignalBrokerPrivate;
        on(h, &MouseHandler::snappedPositionClicked, [this](float x, float y, float z, int m) {
            add("snapped " + num(x) + " " + num(y) + " " + num(z) + keysOf(m));
        });
        // The signal passes the button before the modifiers, while keysOf takes the modifiers
        // first; both are ints, so a swap would compile unnoticed.
        on(h, &MouseHandler::nothingClicked, [this](int btn, int m) { add("nothingClicked" + keysOf(m, btn)); });
        on(h, &MouseHandler::faceClicked, [this](uint id, uint f, int btn, int m) {
            add("faceClicked " + std::to_string(id) + " " + std::to_string(f) + keysOf(m, btn));
        });
        on(h, &MouseHandler::curveEdgeClicked, [this](uint id, const TopoDS_Edge&, double u, int btn, int m) {
            add("curveEdgeClicked " + std::to_string(id) + " " + num(u) + keysOf(m, btn));
        });
        on(h, &MouseHandler::faceEdgeClicked, [this](uint id, uint f, const TopoDS_Edge&, double u, int btn, int m) {
            add("faceEdgeClicked " + std::to_string(id) + " " + std::to_string(f) + " " + num(u) + keysOf(m, btn));
        });
        on(h, &MouseHandler::mfgVectorClicked, [this](uint id, int e, double u, int btn, int m) {
            add("mfgVectorClicked " + std::to_string(id) + " " + std::to_string(e) + " " + num(u) + keysOf(m, btn));
        });
        // These signals share one signature, so a table of member pointers and names replaces a
        // handwritten lambda for each.
        const std::pair<void (MouseHandler::*)(uint, int, int), const char*> objects[] = {
            {&MouseHandler::bodyClicked, "bodyClicked"},       {&MouseHandler::partClicked, "partClicked"},
            {&MouseHandler::assemblyClicked, "assemblyClicked"}, {&MouseHandler::linkClicked, "linkClicked"},
            {&MouseHandler::manipulatorClicked, "manipulatorClicked"}, {&MouseHandler::toolClicked, "toolClicked"},
            {&MouseHandler::deviceClicked, "deviceClicked"},
        };
        for (const auto& [signal, name] : objects) {
            // The name is copied into the lambda as a string of its own, since the slot runs long
            // after the loop variables are gone.
            on(h, signal, [this, name = std::string(name)](uint id, int btn, int m) {
                add(name + " " + std::to_string(id) + keysOf(m, btn));
            });
        }
        // This signal and those below down to the hover ones carry no button or modifiers, so
        // their lines look the same with withKeys on.
        on(h, &MouseHandler::facePointClicked, [this](uint id, uint f, float x, float y, float z) {
            add("facePointClicked " + std::to_string(id) + " " + std::to_string(f) + " " + num(x) + " " + num(y) +
                " " + num(z));
        });
        on(h, &MouseHandler::pointClicked, [this](uint id) { add("pointClicked " + std::to_string(id)); });
        on(h, &MouseHandler::nothingHovered, [this] { add("nothingHovered"); });
        on(h, &MouseHandler::handHovered, [this](float x, float y) { add("handHovered " + num(x) + " " + num(y)); });
        on(h, &MouseHandler::edgeHovered, [this](uint id, const TopoDS_Edge&, double u) {
            add("edgeHovered " + std::to_string(id) + " " + num(u));
        });
        on(h, &MouseHandler::faceEdgeHovered, [this](uint id, uint f, const TopoDS_Edge&, double u) {
            add("faceEdgeHovered " + std::to_string(id) + " " + std::to_string(f) + " " + num(u));
        });
        on(h, &MouseHandler::mfgVectorHovered, [this](uint id, int e, double u) {
            add("mfgVectorHovered " + std::to_string(id) + " " + std::to_string(e) + " " + num(u));
        });
        // The "broker" prefix separates these lines from the handler's own, which matters for
        // faceClicked, a name both senders use. The two trailing ints are dropped even when keys
        // are asked for.
        on(b, &B::edgeClicked, [this](uint id, const TopoDS_Edge&, int, int) {
            add("broker edgeClicked " + std::to_string(id));
        });
        on(b, &B::faceClicked, [this](uint id, uint f, const TopoDS_Face& face, int, int) {
            // A null face is marked with a trailing " null", so a test can tell whether real
            // geometry came along with the ids.
            add("broker faceClicked " + std::to_string(id) + " " + std::to_string(f) + (face.IsNull() ? " null" : ""));
        });
        on(b, &B::pointCloudSelected, [this](const vtl::PointCloudResults* points) {
            // A null pointer reads "null", distinct from "{}" for a result without clouds.
            add("broker points " + (points ? pointsText(*points) : std::string("null")));
        });
    }

    std::vector<std::string> lines;

private:
    template <typename Sender, typename Signal, typename Slot>
    void on(Sender* sender, Signal signal, Slot slot)
    {
        // With context as the receiver, Qt drops the connection when context is destroyed, so a
        // sender that outlives the log can't call into a dead one.
        QObject::connect(sender, signal, &context, slot);
    }
    void add(std::string line) { lines.push_back(std::move(line)); }
    std::string keysOf(int modifiers, int btn = 0) const
    {
        if (!keys)
            return "";
        // Button 0 is left out, which also covers signals without a button. With keys on, button 1
        // and no modifiers give " btn1 keys0".
        return (btn ? " btn" + std::to_string(btn) : std::string()) + " keys" + std::to_string(modifiers);
    }

    // Declared after lines and therefore destroyed before it: the connections are cut while the
    // vector they write to still exists.
    QObject context;
    bool keys;
};

} // namespace viewpick
