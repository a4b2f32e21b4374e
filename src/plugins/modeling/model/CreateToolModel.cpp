/*
 * Backs the pane that creates or modifies a tool: a base frame, a load, a list of tool frames and,
 * for a new tool, the component that carries them. Tool frames are held relative to basePose, so a
 * change of base goes through setBaseFrame(), which recomputes them to keep their world places.
 * Opening the pane runs initData(), which loads an existing tool or proposes defaults.
 * createTool() and modifyTool() then build an element from this state and hand it to the command
 * manager. Both catch exceptions, show them as messages and return false.
 */
#include "plugins/modeling/model/CreateToolModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/CreatePartCommand.h"
#include "plugins/modeling/command/ToolCommands.h"
#include "plugins/modeling/model/StationObjectModels.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "rob/ToolData.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/StationLogic.h"
#include "station/StationData.h"
#include "visual/Scene.h"

#include <exception>
#include <stdexcept>

namespace plugin::modeling {

namespace {

using ToolModelPose = vtl::rob::PoseTemplate<double>;

// QML supplies float vectors and quaternions, while the layout works in doubles. The quaternion's
// scalar part goes first, and rotationOf() relies on the same order.
ToolModelPose toPose(const QVector3D& pos, const QQuaternion& rot)
{
    return ToolModelPose(vtl::rob::PosTemplate<double>(pos.x(), pos.y(), pos.z()),
                vtl::rob::OrientTemplate<double>(rot.scalar(), rot.x(), rot.y(), rot.z()));
}

// Narrows to float, so a pose that goes through the frame list keeps only about seven significant
// digits.
QVector3D positionOf(const ToolModelPose& pose)
{
    return QVector3D(float(pose.pos.x), float(pose.pos.y), float(pose.pos.z));
}

QQuaternion rotationOf(const ToolModelPose& pose)
{
    return QQuaternion(float(pose.orient.q1), float(pose.orient.q2), float(pose.orient.q3), float(pose.orient.q4));
}

// Runs the call only when a scene exists, so the model also works without one.
template <typename Call>
void withToolScene(Call&& call)
{
    if (auto* scene = vtl::visual::Scene::Get())
        call(*scene);
}

// Without a station logic no component can use the object, so the answer is false.
bool usedByComponent(unsigned id)
{
    auto* logic = vtl::smartcomp::StationLogic::inst();
    return logic && logic->isObjectUsedByComponent(id);
}

bool inAttachment(unsigned id)
{
    return vtl::layout::AttachmentManager::inst()->isInAttachment(id);
}

}  // namespace

// --- ToolFramesModel ---

ToolFramesModel::ToolFramesModel(QObject* parent) : QAbstractListModel(parent) {}

int ToolFramesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: Qt asks for children of a row with a valid parent, and a row has none.
    return parent.isValid() ? 0 : int(toolFrames.size());
}

QVariant ToolFramesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(toolFrames.size()))
        return {};
    const ToolFrameEntry& entry = toolFrames[std::size_t(index.row())];
    switch (role) {
    case NameRole: return entry.name;
    case PosRole: return QVariant::fromValue(entry.pos);
    case RotRole: return QVariant::fromValue(entry.rot);
    default: return {};
    }
}

QHash<int, QByteArray> ToolFramesModel::roleNames() const
{
    return {{NameRole, "name"}, {PosRole, "pos"}, {RotRole, "rot"}};
}

bool ToolFramesModel::isNameDuplicate(const QString& name, uint32_t, uint32_t)
{
    // The comparison is exact and case-sensitive: "Tip" and "tip" count as different names.
    for (const ToolFrameEntry& entry : toolFrames) {
        if (entry.name == name)
            return true;
    }
    return false;
}

void ToolFramesModel::addToolFrame(const QString& name, const QVector3D& pos, const QQuaternion& rot)
{
    // The announced row must be the one the append fills, so it is the size before push_back.
    // Views rely on the begin and end calls enclosing the change.
    beginInsertRows(QModelIndex(), int(toolFrames.size()), int(toolFrames.size()));
    toolFrames.push_back({name, pos, rot});
    endInsertRows();
}

void ToolFramesModel::updateToolFrame(int selectedIndex, const QString& name, const QVector3D& pos,
                                      const QQuaternion& rot)
{
    // A bad row throws here, while removeToolFrame() ignores it.
    if (selectedIndex < 0 || selectedIndex >= int(toolFrames.size()))
        throw std::out_of_range("no tool frame at row " + std::to_string(selectedIndex));
    toolFrames[std::size_t(selectedIndex)] = {name, pos, rot};
    // An empty role list tells views that every role of the row may have changed.
    emit dataChanged(index(selectedIndex), index(selectedIndex), {});
}

void ToolFramesModel::removeToolFrame(int selectedIndex)
{
    if (selectedIndex < 0 || selectedIndex >= int(toolFrames.size()))
        return;
    beginRemoveRows(QModelIndex(), selectedIndex, selectedIndex);
    toolFrames.erase(toolFrames.begin() + selectedIndex);
    endRemoveRows();
}

// Keeps the frames where they are in the world while their base moves: the old base times the
// local pose gives the world pose, and the inverse of the new base makes it local again. Without
// rotation, a frame at x = 50 on a base at x = 100 lies at 150; after the base moves to 120 it is
// stored as 30.
void ToolFramesModel::rebaseFrames(const ToolModelPose& oldBase, const ToolModelPose& newBase)
{
    // With no rows, the dataChanged below would name row -1.
    if (toolFrames.empty())
        return;
    const ToolModelPose inverse = newBase.inverse();
    for (ToolFrameEntry& entry : toolFrames) {
        const ToolModelPose local = inverse * (oldBase * toPose(entry.pos, entry.rot));
        entry.pos = positionOf(local);
        entry.rot = rotationOf(local);
    }
    emit dataChanged(index(0), index(int(toolFrames.size()) - 1), {});
}

void ToolFramesModel::clear()
{
    beginResetModel();
    toolFrames.clear();
    endResetModel();
}

// --- CreateToolModel ---

CreateToolModel::CreateToolModel(QObject* parent) : QObject(parent)
{
    // These ids name the two preview frames in the scene; the destructor removes the frames by the
    // same ids.
    baseFramePreviewId = sdf::SdfManager::GenerateTransientId();
    toolFramePreviewId = sdf::SdfManager::GenerateTransientId();
    withToolScene([&](vtl::visual::Scene& scene) {
        scene.createPreviewedFrameVisual(baseFramePreviewId, true);
        scene.createPreviewedFrameVisual(toolFramePreviewId, false);
    });
    // Starts from an empty tree selection, so an object selected before the pane opened is not
    // taken for the tool's component.
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selection->clearSelection();
    // Single shot: only the first paneOpened after construction reaches onOpenPane(), so panes
    // opened later do not reset this model.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateToolModel::onOpenPane,
                Qt::SingleShotConnection);
    poseConnection = connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::worldPoseChanged,
                             this, &CreateToolModel::onWorldPoseChanged);
}

CreateToolModel::~CreateToolModel()
{
    withToolScene([&](vtl::visual::Scene& scene) {
        scene.removePreviewedFrameVisual(toolFramePreviewId);
        scene.removePreviewedFrameVisual(baseFramePreviewId);
    });
    disconnect(poseConnection);
}

void CreateToolModel::setToolName(const QString& name)
{
    // An unchanged value emits nothing, which keeps a two-way QML binding from going round in a
    // loop. The setters below follow the same rule.
    if (toolName == name)
        return;
    toolName = name;
    emit toolNameChanged();
}

void CreateToolModel::setMass(double value)
{
    if (mass == value)
        return;
    mass = value;
    emit massChanged();
}

void CreateToolModel::setCog(const QVector3D& value)
{
    if (cog == value)
        return;
    cog = value;
    emit cogChanged();
}

void CreateToolModel::setInertia(const QVector3D& value)
{
    if (inertia == value)
        return;
    inertia = value;
    emit inertiaChanged();
}

void CreateToolModel::setPaneType(PaneType type)
{
    if (paneType == type)
        return;
    paneType = type;
    emit paneTypeChanged();
}

QString CreateToolModel::getComponentName() const
{
    // The component can be deleted while the pane is open, so its id is checked before each use; a
    // missing one has an empty name.
    if (componentId == 0 || !sdf::SdfManager::Exists(componentId))
        return {};
    return QString::fromStdString(sdf::SdfManager::Get(componentId)->getName());
}

// The argument count chooses the mode: no argument opens the pane for a new tool, and one
// argument, say 7, opens it to modify tool 7.
void CreateToolModel::onOpenPane(QVariantList args)
{
    try {
        if (args.size() > 1)
            throw std::invalid_argument("the tool pane takes at most one argument, the tool's id");
        const bool modify = args.size() == 1;
        // Runs before the mode and title are set, so an id that is not a tool leaves both as they
        // were.
        initData(modify ? args.front().toUInt() : 0);
        // Assigned directly rather than through setPaneType(), so the signal goes out even when
        // the mode equals the initial one.
        paneType = modify ? Modify : Create;
        emit paneTypeChanged();
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(modify ? tr("Modify Tool") : tr("Create Tool"));
        // Only a new tool needs a component picked in the scene, so only then does the selection
        // switch to whole bodies.
        if (!modify) {
            if (auto* tools = vtl::gui::GeometryToolsModel::Get())
                tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Body);
        }
    } catch (const std::exception& error) {
        ShowMessage(tr("The tool pane cannot open: %1").arg(QString::fromUtf8(error.what())));
    }
}

// Loads the tool with this id, or prepares a new one when the id is 0. Fields are written
// directly, and their signals follow together at the end, when the state is consistent.
void CreateToolModel::initData(unsigned id)
{
    toolId = id;
    toolFramesModel.clear();
    if (id != 0) {
        auto* tool = sdf::SdfManager::Get<vtl::layout::Tool>(id);
        if (!tool)
            throw std::invalid_argument("object " + std::to_string(id) + " is not a tool");
        toolName = QString::fromStdString(tool->getName());
        bool first = true;
        for (const vtl::layout::ToolFrame* frame : tool->getToolFrames()) {
            const vtl::rob::ToolData data = frame->getToolData();
            // The pane edits one load for the whole tool, although each tool frame stores its own
            // copy. The first frame's load is shown, and appendToolData() writes it back to each
            // frame.
            if (first) {
                mass = data.tload.mass;
                cog = QVector3D(float(data.tload.cog.x), float(data.tload.cog.y), float(data.tload.cog.z));
                inertia = QVector3D(float(data.tload.inertia[0]), float(data.tload.inertia[1]),
                                    float(data.tload.inertia[2]));
                first = false;
            }
            toolFramesModel.addToolFrame(QString::fromStdString(frame->getName()), positionOf(data.tframe),
                                         rotationOf(data.tframe));
        }
        // The frames just read are relative to this pose, so it becomes the base without rebasing
        // them.
        basePose = tool->getElement()->asPose("pose");
        baseFrameEditor.setPanePose(basePose);
        toolFrameEditor.setReferencePose(basePose);
    } else {
        toolName = ProposedLayoutName(QStringLiteral("MyTool"));
        cog = QVector3D(0, 0, 1);
    }
    emit toolNameChanged();
    emit massChanged();
    emit cogChanged();
    emit inertiaChanged();
}

// The old base must be saved before it is overwritten, as rebaseFrames() needs both to keep the
// tool frames at their world places. The frame editor then gets the new base as its reference.
void CreateToolModel::setBaseFrame(const QVector3D& bfPos, const QQuaternion& bfRot)
{
    const ToolModelPose old = basePose;
    basePose = toPose(bfPos, bfRot);
    toolFramesModel.rebaseFrames(old, basePose);
    toolFrameEditor.setReferencePose(basePose);
    withToolScene([&](vtl::visual::Scene& scene) { scene.setPreviewedFrameVisible(baseFramePreviewId, basePose); });
}

void CreateToolModel::setToolFrameVisible(const QVector3D& tfPos, const QQuaternion& tfRot)
{
    // The scene wants a world pose: without rotation, a base at x = 100 and a tool frame at x = 50
    // show the frame at x = 150.
    const ToolModelPose world = basePose * toPose(tfPos, tfRot);
    withToolScene([&](vtl::visual::Scene& scene) { scene.setPreviewedFrameVisible(toolFramePreviewId, world); });
}

void CreateToolModel::setToolFrameInvisible()
{
    withToolScene([&](vtl::visual::Scene& scene) { scene.setPreviewedFrameInvisible(toolFramePreviewId); });
}

// Turns a world point into base frame coordinates: with an unrotated base at x = 100, the point x
// = 150 becomes x = 50.
QVector3D CreateToolModel::getRelPosToBf(double x, double y, double z)
{
    return positionOf(basePose.inverse() * ToolModelPose(vtl::rob::PosTemplate<double>(x, y, z), {}));
}

// Tells why the component cannot become a tool. The answer "none" is deliberately not translated,
// because createTool() compares against that exact text.
QString CreateToolModel::getError()
{
    if (componentId == 0 || !sdf::SdfManager::Exists(componentId))
        return tr("The selected object has been deleted");
    const sdf::SdfObject* object = sdf::SdfManager::Get(componentId);
    const QString name = QString::fromStdString(object->getName());
    // A parent id other than 0 means that the component already belongs to another object.
    if (object->getElement()->valueOr<unsigned>("parent", 0u) != 0 || usedByComponent(componentId))
        return tr("%1 is already used by other components").arg(name);
    if (inAttachment(componentId))
        return tr("%1 is in Attachment").arg(name);
    return QStringLiteral("none");
}

// Returns 0 unless exactly one item is selected; otherwise the result is the component in force
// after the pick, which may be an earlier one.
int CreateToolModel::geometrySelect()
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (!selection || !selection->hasSingleSelection())
        return 0;
    return selectComponent(selection->getSelectedId(), int(selection->getSelectedType()));
}

// Takes the object only if it is a standalone assembly or part, free of smart components and
// attachments. A refused pick keeps the earlier component: with 5 chosen, picking an unsuitable 9
// returns 5 again.
int CreateToolModel::selectComponent(unsigned id, int treeItemType)
{
    const bool kind = treeItemType == int(vtl::gui::TreeItemType::Assembly) ||
                      treeItemType == int(vtl::gui::TreeItemType::Part);
    if (kind && sdf::SdfManager::Exists(id) && sdf::SdfManager::Get(id)->isStandalone() && !usedByComponent(id) &&
        !inAttachment(id)) {
        componentId = id;
        emit componentChanged();
    }
    if (componentId != 0) {
        try {
            // Sets the base to the component's world pose. The tool frames are not rebased here:
            // they keep their relative values and so move along with the new base.
            basePose = vtl::physics::GetWorldPose(componentId);
        } catch (const std::exception& error) {
            ShowMessage(tr("The component's place is unknown: %1").arg(QString::fromUtf8(error.what())));
            return int(componentId);
        }
        followComponent();
    }
    return int(componentId);
}

void CreateToolModel::followComponent()
{
    baseFrameEditor.setPanePose(basePose);
    toolFrameEditor.setReferencePose(basePose);
}

void CreateToolModel::onWorldPoseChanged(uint id)
{
    // The signal comes for any object that moves, so all but the chosen component are filtered
    // out. The test for 0 matters because componentId is also 0 while none is chosen.
    if (id == 0 || id != componentId || !sdf::SdfManager::Exists(id))
        return;
    // The pose lookup can throw, and an exception must not leave a slot called by Qt.
    try {
        const ToolModelPose world = vtl::physics::GetWorldPose(id);
        baseFrameEditor.setPanePose(world);
        toolFrameEditor.setReferencePose(world);
    } catch (const std::exception& error) {
        ShowMessage(tr("The component's place is unknown: %1").arg(QString::fromUtf8(error.what())));
    }
}

// Appends one tooldata object per tool frame, each with a new id and the same load. When
// dummyPoses is given, it also collects the frames that a placeholder body has to reach.
void CreateToolModel::appendToolData(const std::shared_ptr<sdf::Element>& tool, std::vector<ToolModelPose>* dummyPoses)
{
    vtl::rob::LoadData load;
    load.mass = mass;
    load.cog = vtl::rob::PosTemplate<double>(cog.x(), cog.y(), cog.z());
    load.inertia = {inertia.x(), inertia.y(), inertia.z()};
    for (const ToolFramesModel::ToolFrameEntry& entry : toolFramesModel.getToolFrames()) {
        const ToolModelPose frame = toPose(entry.pos, entry.rot);
        // A frame closer than 0.01 to the base leaves no length for a placeholder: one at (0, 0,
        // 0) is left out, one at (0, 0, 100) is collected.
        if (dummyPoses && frame.pos.length() >= 0.01)
            dummyPoses->push_back(frame);
        auto data = tool->appendObject("tooldata", sdf::SdfManager::GenerateNextId(), entry.name.toStdString());
        data->Set("value", vtl::rob::ToolData(true, frame, load));
    }
}

// Checks the input, builds the tool element with its link and tool frames, then pushes the
// commands as one undo step. With isDummy a generated placeholder takes the role of the picked
// component. The model's ids change only after everything has succeeded.
bool CreateToolModel::createTool(const QString& name, bool isDummy, double radius)
{
    try {
        if (toolFramesModel.rowCount() == 0)
            throw std::invalid_argument(tr("a tool needs at least one tool frame").toStdString());
        // Written as a negation so that NaN is refused as well.
        if (isDummy && !(radius > 0))
            throw std::invalid_argument(tr("the placeholder needs a positive radius").toStdString());
        if (!isDummy && getError() != QStringLiteral("none"))
            throw std::invalid_argument(getError().toStdString());
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto tool = vtl::GetStationElem()->appendObject("tool", id, name.toStdString());
        tool->Set("document_type", std::string("Station"));
        tool->Set("pose", basePose);
        // The element was made under the station only to be set up; it is detached again, and
        // CreateToolCommand receives it without a parent.
        tool->removeFromParent();
        auto link = tool->appendObject("link", sdf::SdfManager::GenerateNextId(), "link");
        link->Set("pose", ToolModelPose());
        if (!isDummy)
            link->Append("child", componentId);
        std::vector<ToolModelPose> dummyPoses;
        appendToolData(tool, isDummy ? &dummyPoses : nullptr);
        // Stays 0 for a placeholder tool whose frames all sit at the base: there is nothing to
        // build, so the link gets no child.
        unsigned component = isDummy ? 0 : componentId;
        if (isDummy && !dummyPoses.empty()) {
            // The id is reserved before the body exists, so that the link and CreateDummyCommand
            // name the same object.
            component = sdf::SdfManager::GenerateNextId();
            link->Append("child", component);
        }
        auto* commands = vtl::CommandManager::inst();
        // The macro joins the placeholder and the tool, so a single undo removes both. The
        // placeholder is pushed first because the tool's link already refers to it.
        commands->beginMacro();
        try {
            if (component != 0 && isDummy)
                commands->pushInternal(new CreateDummyCommand(component, radius, dummyPoses));
            commands->pushInternal(new CreateToolCommand(tool, isDummy, component));
        } catch (...) {
            // The macro has to be closed on this path too, before the undo; the rethrow then leads
            // to the message below.
            commands->endMacro();
            // The half-done step leaves nothing behind.
            if (commands->canUndo())
                commands->undo();
            throw;
        }
        commands->endMacro();
        // From here on modifyTool() would act on the new tool.
        toolId = id;
        componentId = component;
        return true;
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot create the tool %1: %2").arg(name, QString::fromUtf8(error.what())));
        return false;
    }
}

// Builds the changed tool as a copy and pushes it with the original as one command, which thus has
// both states. A failed check leaves the tool as it was.
bool CreateToolModel::modifyTool(const QString& name)
{
    try {
        // The tool may have been deleted since the pane opened, so its existence is checked before
        // it is fetched.
        auto* tool = sdf::SdfManager::Exists(toolId) ? sdf::SdfManager::Get<vtl::layout::Tool>(toolId) : nullptr;
        if (!tool)
            throw std::invalid_argument(tr("the tool no longer exists").toStdString());
        if (toolFramesModel.rowCount() == 0)
            throw std::invalid_argument(tr("a tool needs at least one tool frame").toStdString());
        const auto before = tool->getElement();
        // Edits go to the clone; changing the original here would spoil the state that the command
        // receives as before.
        auto after = before->clone();
        after->Set("name", name.toStdString());
        after->Set("pose", basePose);
        // The tool frames are written anew from the list, not matched with the old ones, so they
        // get new ids even when nothing about them changed.
        after->remove("tooldata");
        appendToolData(after, nullptr);
        vtl::CommandManager::inst()->pushInternal(new ModifyToolCommand(before, after));
        return true;
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot modify the tool %1: %2").arg(name, QString::fromUtf8(error.what())));
        return false;
    }
}

}  // namespace plugin::modeling

#include "moc_CreateToolModel.cpp"
