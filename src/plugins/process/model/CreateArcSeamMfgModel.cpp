/*
 * Intersects every picked side face with every picked base face and keeps the resulting edges as
 * seams. The first opening of a pane sets the dialog title and switches the selection to faces;
 * create then works on whatever the two face lists hold at that moment.
 */
#include "plugins/process/model/CreateArcSeamMfgModel.h"

#include "geometry/GeometryUtils.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/SlotGuard.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace plugin::process {

CreateArcSeamMfgModel::CreateArcSeamMfgModel() : QObject(nullptr)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateArcSeamMfgModel::onOpenPane,
                Qt::SingleShotConnection);
}

// Defined here because the header only declares TopoDS_Edge, and destroying the vector of seams
// needs the complete type.
CreateArcSeamMfgModel::~CreateArcSeamMfgModel() = default;

void CreateArcSeamMfgModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Arc Seam Mfgs and Operations"));
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometrySelectModel::Face);
}

void CreateArcSeamMfgModel::create(uint)
{
    // Emptied first and refilled only after the last pair, so a failure halfway leaves no seams
    // instead of a partial set.
    seams.clear();
    vtl::gui::Guarded("CreateArcSeamMfgModel", "computing the seams", [&] {
        auto& scene = vtl::gui::GeometryScene::Get();
        std::vector<TopoDS_Edge> found;
        for (const auto& side : sideFaces.getFaces()) {
            // Both faces are taken in world coordinates, so faces of bodies with different poses
            // can be intersected directly.
            const TopoDS_Face sideFace = scene.bodyFaceInWorld(side.bodyId, side.faceIndex);
            for (const auto& base : baseFaces.getFaces()) {
                const TopoDS_Face baseFace = scene.bodyFaceInWorld(base.bodyId, base.faceIndex);
                // Two side faces and three base faces make six intersections. Edges found by more
                // than one pair are not merged.
                for (const TopoDS_Edge& edge : vtl::geometry::GetIntersectionEdges(baseFace, sideFace, false, false))
                    found.push_back(edge);
            }
        }
        seams = std::move(found);
    });
}

const std::vector<TopoDS_Edge>& CreateArcSeamMfgModel::getSeams() const
{
    return seams;
}

} // namespace plugin::process

#include "moc_CreateArcSeamMfgModel.cpp"
