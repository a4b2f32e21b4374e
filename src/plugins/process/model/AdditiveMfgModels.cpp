/*
 * Backs the dialog pages for additive operations: a base model tracks the build body, layer
 * settings and guide faces, and the shell and thin-wall models build on it. Body picks arrive from
 * the object tree while the input is checked, and each pick is tested for CAD faces, whose absence
 * blocks generating. The thin-wall model turns one bottom face and two side faces into a creator,
 * used for both the preview and the shapes. Its failures become texts for the user instead of
 * leaving as exceptions.
 */
#include "plugins/process/model/AdditiveMfgModels.h"

#include "plugins/process/model/PreviewScene.h"

#include "common/AppLogger.h"
#include "layout/Body.h"
#include "process/AdditiveThinWallMfgCreator.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "task/MfgShape.h"
#include "task/ProcessParams.h"
#include "visual/Scene.h"

#include <array>
#include <cmath>
#include <exception>
#include <iostream>
#include <stdexcept>

namespace plugin::process {

namespace {

// The scene may not exist, for instance when a page is destroyed, so it is asked for on each call.
void removeAdditivePreviewFaces()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePreviewFaces();
}

// Bodies read from mesh files carry triangles only, while the additive
// creators slice and offset CAD faces: such a body is named with its part,
// as the user imported it.
QString noCadFacesText(unsigned id)
{
    auto* body = sdf::SdfManager::ExistsAs<vtl::layout::Body>(id) ? sdf::SdfManager::Get<vtl::layout::Body>(id)
                                                                   : nullptr;
    // An empty text means no objection. It is returned for an id that is no body as well as for a
    // "brep" body, so callers must check separately that a body was picked.
    if (!body)
        return {};
    const std::string type = body->getGeometryType();
    if (type == "brep")
        return {};
    // The part's name is preferred; without a parent, or when the parent no longer exists, the
    // body's own name is used.
    const unsigned partId = body->isObjParentSet() ? body->getObjParentId() : 0;
    const std::string name = partId != 0 && sdf::SdfManager::Exists(partId)
                                 ? sdf::SdfManager::Get(partId)->getName()
                                 : body->getName();
    // Both values go into one arg() call, so a "%2" inside a part name is not taken for a
    // placeholder. A type "stl" reads as "STL".
    return QObject::tr("%1 is a mesh read from %2 and has no CAD faces.")
        .arg(QString::fromStdString(name),
             type.empty() ? QObject::tr("a mesh file") : QString::fromStdString(type).toUpper());
}

} // namespace

AdditiveMfgModelBase::AdditiveMfgModelBase()
{
    connect(&guideFaces, &vtl::gui::FaceSelectionModel::faceChanged, this, [this] { emit generateEnabledChanged(); });
}

AdditiveMfgModelBase::~AdditiveMfgModelBase()
{
    disconnect(treeConnection);
    // What the derived kinds' creators drew goes with the page.
    PreviewScene::Get().removePolylines();
    removeAdditivePreviewFaces();
}

// Takes any number, including zero, negatives and NaN; isPreviewEnabled() of the thin-wall model
// is where unusable thicknesses are turned away.
void AdditiveMfgModelBase::setLayerThickness(double value)
{
    // NaN never equals itself, so writing it always counts as a change.
    if (value == layerThickness)
        return;
    layerThickness = value;
    emit layerThicknessChanged();
}

void AdditiveMfgModelBase::setAlternateLayerDirections(bool value)
{
    if (value == alternateLayerDirections)
        return;
    alternateLayerDirections = value;
    emit alternateLayerDirectionsChanged();
}

void AdditiveMfgModelBase::setBuildBodyInputChecked(bool checked)
{
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (!checked) {
        // Resetting the handle lets the test below connect again the next time the input is
        // checked.
        disconnect(treeConnection);
        treeConnection = {};
        return;
    }
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometrySelectModel::Body);
    // The handle is tested so that checking the input twice does not connect twice, which would
    // run the slot twice for each selection.
    if (tree && !treeConnection)
        treeConnection = connect(tree, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                                 &AdditiveMfgModelBase::onTreeSelectionChanged);
}

void AdditiveMfgModelBase::onTreeSelectionChanged()
{
    if (auto* tree = vtl::gui::TreeSelectionModel::Get())
        pickFromTree(tree->getSelectedIds());
}

void AdditiveMfgModelBase::pickFromTree(const std::vector<unsigned>& selectedIds)
{
    // Only a single, new id counts. With body 12 picked, selecting 12 again or 12 and 15 together
    // changes nothing, while 15 alone replaces it if it is a body.
    if (selectedIds.size() != 1 || selectedIds.front() == buildBodyId)
        return;
    const unsigned id = selectedIds.front();
    // Selecting something other than a body keeps the earlier pick.
    if (sdf::SdfManager::IsA(id, sdf::ObjectType::Body)) {
        buildBodyId = id;
        buildBodyName = QString::fromStdString(sdf::SdfManager::Get(id)->getName());
        buildBodyProblem = noCadFacesText(id);
        emit buildBodyNameChanged();
    }
    emit generateEnabledChanged();
}

void AdditiveMfgModelBase::clearBuildBody()
{
    // Id 0 stands for no body. The problem text goes too, or generateHint() would later have a
    // stale reason to report.
    buildBodyId = 0;
    buildBodyName.clear();
    buildBodyProblem.clear();
    emit buildBodyNameChanged();
    emit generateEnabledChanged();
}

// The name is taken from the caller as given, whereas the problem text is worked out afresh from
// the id.
void AdditiveMfgModelBase::setBuildBody(std::uint32_t id, const QString& name)
{
    buildBodyId = id;
    buildBodyName = name;
    buildBodyProblem = noCadFacesText(id);
    emit buildBodyNameChanged();
}

bool AdditiveMfgModelBase::isGenerateEnabled() const { return buildBodyId != 0 && buildBodyProblem.isEmpty(); }

QString AdditiveMfgModelBase::generateHint() const
{
    // The missing body is reported first; after that the problem text is returned, which is empty
    // when nothing stands in the way.
    if (buildBodyId == 0)
        return tr("Pick the build body in the object tree first.");
    return buildBodyProblem;
}

// An empty list and, below, null parameters are the regular result for shells; generateHint()
// supplies the explanation shown for them.
std::vector<std::shared_ptr<vtl::task::MfgShape>> AdditiveShellMfgModel::createMfgShapes() { return {}; }

std::unique_ptr<vtl::task::ProcessParams> AdditiveShellMfgModel::createProcessParams() { return nullptr; }

QString AdditiveShellMfgModel::nothingGeneratedText() const { return generateHint(); }

QString AdditiveShellMfgModel::generateHint() const
{
    return tr("Additive shell operations make no paths, so there is nothing to generate.");
}

std::unique_ptr<vtl::task::ProcessParams> AdditiveThinWallMfgModel::createProcessParams() { return nullptr; }

AdditiveThinWallMfgModel::AdditiveThinWallMfgModel()
{
    using Faces = vtl::gui::FaceSelectionModel;
    // The base constructor already forwards changes of guideFaces, so only the side faces and the
    // thickness are added here.
    connect(&sideGuideFaces, &Faces::faceChanged, this, [this] { emit generateEnabledChanged(); });
    connect(this, &AdditiveMfgModelBase::layerThicknessChanged, this, [this] { emit generateEnabledChanged(); });
    // A preview belongs to the faces it was made from, so a change to either selection drops it.
    connect(&guideFaces, &Faces::faceChanged, this, [this] { clearPreview(); });
    connect(&sideGuideFaces, &Faces::faceChanged, this, [this] { clearPreview(); });
}

AdditiveThinWallMfgModel::~AdditiveThinWallMfgModel()
{
    // guideFaces lives in the base and outlasts this class's members. Its connections are cut
    // first, because a late faceChanged would run clearPreview() on a creator and warning text
    // already destroyed.
    disconnect(&guideFaces, nullptr, this, nullptr);
    disconnect(&sideGuideFaces, nullptr, this, nullptr);
}

QString AdditiveThinWallMfgModel::generateHint() const
{
    return tr("Thin-wall operations make no paths; Preview shows the wall's mid-surface.");
}

bool AdditiveThinWallMfgModel::isPreviewEnabled() const
{
    // Exactly one bottom and two side faces are needed. The finite test is there for infinity,
    // which would pass the comparison with zero; NaN fails either way.
    return guideFaces.getFaceNumber() == 1 && sideGuideFaces.getFaceNumber() == 2 && std::isfinite(layerThickness) &&
           layerThickness > 0;
}

void AdditiveThinWallMfgModel::setWarningText(const QString& text)
{
    if (text == warningText)
        return;
    warningText = text;
    emit warningTextChanged();
}

// Drops the creator, the warning and the drawn faces together, so no warning about an earlier
// choice of faces remains.
void AdditiveThinWallMfgModel::clearPreview()
{
    creator.reset();
    setWarningText({});
    removeAdditivePreviewFaces();
}

// Builds a new creator from the current faces and settings, or throws; preview() and
// createMfgShapes() catch that. The old creator is replaced only in the last step, so a throw
// leaves it in place.
void AdditiveThinWallMfgModel::buildCreator()
{
    const vtl::geometry::BodyFace bottom = guideFaces.getFace();
    const auto& sides = sideGuideFaces.getFaces();
    // The count is tested before the elements are read. A bottom on body 4 with sides on 4 and 7
    // is refused, since the creator takes a single body id.
    if (sides.size() != 2 || sides[0].bodyId != bottom.bodyId || sides[1].bodyId != bottom.bodyId)
        throw std::invalid_argument("Bottom and side guide faces must belong to the same body.");
    const TopoDS_Face& bottomFace = vtl::layout::Body::GetBodyFace(bottom.bodyId, bottom.faceIndex);
    const std::array<TopoDS_Face, 2> sideFaces{vtl::layout::Body::GetBodyFace(sides[0].bodyId, sides[0].faceIndex),
                                               vtl::layout::Body::GetBodyFace(sides[1].bodyId, sides[1].faceIndex)};
    creator = std::make_unique<vtl::process::AdditiveThinWallMfgCreator>(bottomFace, sideFaces, layerThickness,
                                                                         alternateLayerDirections, bottom.bodyId);
}

void AdditiveThinWallMfgModel::preview()
{
    // The old warning and faces go before the check, so a preview that is not possible leaves
    // nothing outdated on screen.
    setWarningText({});
    removeAdditivePreviewFaces();
    if (!isPreviewEnabled())
        return;
    try {
        buildCreator();
        creator->preview();
    } catch (const std::exception& e) {
        setWarningText(tr("Mid-surface preview failed: %1").arg(QString::fromUtf8(e.what())));
        std::cout << "Preview failed:" << e.what() << std::endl;
        vtl::AppLogger::inst().warn(std::string("thin wall preview failed: ") + e.what());
    }
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> AdditiveThinWallMfgModel::createMfgShapes()
{
    // Cleared first so that a failure from an earlier run is not reported again. An incomplete
    // selection then returns empty without a text, while an empty result and an exception each set
    // their own.
    generateFailure.clear();
    if (!isPreviewEnabled())
        return {};
    try {
        // A fresh creator is built even after a preview, because thickness or layer direction may
        // have changed since then.
        buildCreator();
        auto shapes = creator->generateMfgShapes();
        if (shapes.empty())
            generateFailure = tr("The thin wall gives no paths on these faces.");
        return shapes;
    } catch (const std::exception& e) {
        std::cout << "Generate failed:" << e.what() << std::endl;
        vtl::AppLogger::inst().warn(std::string("thin wall generation failed: ") + e.what());
        generateFailure = tr("The thin wall could not be generated: %1").arg(QString::fromUtf8(e.what()));
        return {};
    }
}

} // namespace plugin::process

#include "moc_AdditiveMfgModels.cpp"
