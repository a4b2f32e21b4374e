// Bodies, a recording preview scene and stored operations for the tests of
// the operation models.
#pragma once

#include "ProcessFixture.h"
#include "qmlgui/GeometryPickSupport.h"

#include "plugins/process/model/PreviewScene.h"

#include "common/AtomicFile.h"
#include "station/Uri.h"
#include "task/PathGenParams.h"
#include "task/ProcessParams.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace processtest {

// The names of the properties a model adds to its base, and the signatures
// of the signals it adds, in declaration order.
inline std::vector<std::string> OwnProperties(const QObject& object)
{
    const QMetaObject& meta = *object.metaObject();
    std::vector<std::string> names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names.emplace_back(meta.property(i).name());
    return names;
}
inline std::vector<std::string> OwnSignals(const QObject& object)
{
    const QMetaObject& meta = *object.metaObject();
    std::vector<std::string> names;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            names.emplace_back(meta.method(i).methodSignature().toStdString());
    return names;
}

// Records the preview calls; keeps the last preview's polylines and arrow.
class RecordingPreviewScene : public plugin::process::PreviewScene
{
public:
    RecordingPreviewScene() { Install(this); }
    ~RecordingPreviewScene() override { Install(nullptr); }

    void clearSelections() override { calls.push_back("clear selections"); }
    void removePreviewCurves() override
    {
        calls.push_back("remove previews");
        polylines.reset();
    }
    void addPreviewCurvesWithDirection(std::uint32_t id, std::unique_ptr<vtl::geometry::PointList> points,
                                       const vtl::rob::Vec3Template<float>& direction) override
    {
        calls.push_back("preview " + std::to_string(id));
        polylines = std::move(points);
        arrow = direction;
    }
    void previewCurves(const std::vector<TopoDS_Wire>& wires, const vtl::rob::PoseTemplate<float>& at) override
    {
        calls.push_back("preview " + std::to_string(wires.size()) + " wires");
        previewedWires = wires;
        pose = at;
    }
    void previewEdges(const std::vector<TopoDS_Edge>& edges, const vtl::rob::PoseTemplate<float>& at) override
    {
        calls.push_back("preview " + std::to_string(edges.size()) + " edges");
        pose = at;
    }
    void drawPolylines(const std::vector<std::vector<vtl::rob::PosTemplate<float>>>& lists, std::uint32_t id) override
    {
        calls.push_back("draw " + std::to_string(lists.size()) + " polylines under " + std::to_string(id));
        drawn = lists;
    }
    void removePolylines() override
    {
        calls.push_back("remove polylines");
        drawn.clear();
    }
    void addTempPoint(std::uint32_t id, std::uint32_t, const vtl::rob::PosTemplate<float>& position) override
    {
        points[id] = position;
    }
    void removeTempVisual(std::uint32_t id) override { points.erase(id); }
    void previewFace(const TopoDS_Face& face, std::uint32_t id) override
    {
        calls.push_back("preview face under " + std::to_string(id));
        faces.push_back(face);
    }
    void removePreviewFaces() override
    {
        calls.push_back("remove faces");
        faces.clear();
    }

    std::vector<std::string> calls;
    std::unique_ptr<vtl::geometry::PointList> polylines;
    vtl::rob::Vec3Template<float> arrow;
    // The wires and the pose of the last preview of wires or edges.
    std::vector<TopoDS_Wire> previewedWires;
    vtl::rob::PoseTemplate<float> pose;
    std::vector<std::vector<vtl::rob::PosTemplate<float>>> drawn;
    // The temporary points shown, by id.
    std::map<std::uint32_t, vtl::rob::PosTemplate<float>> points;
    std::vector<TopoDS_Face> faces;
};

// A temporary station folder for the test's life: stored edge paths write
// their edges into its data folder.
class StationFolder
{
public:
    StationFolder() : previous(vtl::station::GetCurrentStationFolder())
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "processmodelXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        folder = pattern;
        std::filesystem::create_directories(folder / "data");
        vtl::station::SetCurrentStationFolder(folder);
    }
    ~StationFolder()
    {
        vtl::station::SetCurrentStationFolder(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    StationFolder(const StationFolder&) = delete;
    StationFolder& operator=(const StationFolder&) = delete;

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
};

// Records the ids of the events reported through the broker.
struct ReportedEvents
{
    ReportedEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        connection = QObject::connect(B::inst(), &B::reportEvent,
                                      [this](std::string id, std::string, std::string, std::string) {
                                          ids.push_back(id);
                                      });
    }
    ~ReportedEvents() { QObject::disconnect(connection); }
    std::vector<std::string> ids;
    QMetaObject::Connection connection;
};

// The process fixture with both scenes recorded.
class ModelTest : public ProcessTest
{
protected:
    // A process operation of the task holding the record and the settings,
    // stored as the operation-creating command stores them.
    unsigned store(vtl::task::ProcessParams* params, const vtl::process::PathGenParams& pathGen = {},
                   unsigned parentId = 0, unsigned index = 0)
    {
        const unsigned id = next();
        vtl::task::ProcessOperation::Build(id, task->getId(), "Process", parentId, index, params, pathGen, {}, {});
        return id;
    }

    geompick::RecordingScene scene;
    RecordingPreviewScene previews;
};

// A 100 x 60 x 20 block with a hole of radius 10 through its top at
// (50, 30), in a part named "Plate".
class HoledBlockTest : public ModelTest
{
protected:
    HoledBlockTest()
    {
        scene.showSolid(bodyId);
        top = unsigned(geompick::FindFace(shape, [](const gp_Pnt& p) { return std::abs(p.Z() - 20) < 1e-6; }));
        front = unsigned(geompick::FindFace(shape, [](const gp_Pnt& p) { return std::abs(p.Y()) < 1e-6; }));
    }

    const TopoDS_Shape shape =
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(100, 60, 20).Shape(),
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 30, -1), gp_Dir(0, 0, 1)), 10, 22).Shape())
            .Shape();
    const unsigned partId = next();
    const unsigned bodyId = next();
    geompick::TestPart part{partId, "Plate", {{bodyId, shape}}};
    unsigned top = 0, front = 0;
};

} // namespace processtest
