/*
 * Backs a pane that attaches one object to another, holding a source, a target and an optional
 * candidate, which is a frame, wrist or link of the target. The source arrives with the open
 * signal, the target from the tree selection, and setting the target rebuilds the candidate list.
 * Names and attachability are worked out on each read instead of being stored, so broker events
 * are passed on as change signals that make readers ask again. attachTo hands the chosen pair to
 * AttachmentModel.
 */
#include "plugins/home/model/AttachObjectPaneModel.h"

#include "plugins/home/model/AttachmentModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "layout/AttachableNode.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"
#include "layout/Wrist.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "sdformat/WristInterface.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <QCoreApplication>


namespace plugin::home {

namespace {

using AttachPaneItemType = vtl::gui::TreeItemType;

// Zero and the id of a removed object both give an empty name.
QString attachNameOf(uint id)
{
    if (id == 0 || !sdf::SdfManager::Exists(id))
        return {};
    return QString::fromStdString(sdf::SdfManager::Get(id)->getName());
}

} // namespace

AttachObjectPaneModel::AttachObjectPaneModel(QObject* parent) : QObject(parent)
{
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    connect(broker, &vtl::broker::SignalBrokerPrivate::itemRenamed, this, [this](uint id, const QString&) {
        if (id == m_sourceId)
            emit sourceNameChanged();
        if (id == m_targetId)
            emit targetNameChanged();
    });
    // Takes no arguments, so it fits signals with different parameter lists; it prompts a new read
    // of both answers, whichever objects the event was about.
    auto attachability = [this] {
        emit sourceBeAttachedChanged();
        emit targetAttachableChanged();
    };
    connect(broker, &vtl::broker::SignalBrokerPrivate::attachmentAdded, this, attachability);
    connect(broker, &vtl::broker::SignalBrokerPrivate::attachmentDeleted, this, attachability);
    connect(broker, &vtl::broker::SignalBrokerPrivate::layoutObjectMoved, this, attachability);
    connect(broker, &vtl::broker::SignalBrokerPrivate::librarySaved, this, &AttachObjectPaneModel::sourceBeAttachedChanged);
    connect(broker, &vtl::broker::SignalBrokerPrivate::libraryDisconnected, this,
            &AttachObjectPaneModel::sourceBeAttachedChanged);
    // Losing the source asks for the pane to be closed; losing the target only resets it to 0,
    // which also empties the candidates.
    connect(broker, &vtl::broker::SignalBrokerPrivate::layoutObjectRemoved, this, [this](uint id, uint) {
        if (id == m_sourceId)
            emit paneShouldClose();
        else if (id == m_targetId)
            setTarget(0);
    });
    // Single shot: the model takes the first paneOpened after its construction and ignores the
    // openings of later panes.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &AttachObjectPaneModel::onOpenPane,
                Qt::SingleShotConnection);
}

AttachObjectPaneModel::~AttachObjectPaneModel()
{
    clearCandidates();
}

void AttachObjectPaneModel::onOpenPane(const QVariantList& args)
{
    // Any other argument count is logged and leaves source, pick mode and title as they were.
    if (args.size() != 2) {
        vtl::AppLogger::inst().error("The attach pane opens with a source id and its tree kind");
        return;
    }
    setSourceId(args[0].toUInt());
    // A robot goes onto a mechanism: picks in the view take whole mechanisms.
    if (args[1].toInt() == int(vtl::gui::TreeItemType::Manipulator))
        if (auto* tools = vtl::gui::GeometryToolsModel::Get())
            tools->setSelectMode(vtl::gui::GeometrySelectModel::Mechanism);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Attach Source Object - ") + sourceName());
}

void AttachObjectPaneModel::setSourceId(uint id)
{
    m_sourceId = id;
    emit sourceIdChanged();
    emit sourceNameChanged();
    emit sourceBeAttachedChanged();
}

QString AttachObjectPaneModel::sourceName() const
{
    return attachNameOf(m_sourceId);
}

bool AttachObjectPaneModel::sourceBeAttached() const
{
    return m_sourceId != 0
           && AttachmentModel::inst()->canSourceBeAttached(m_sourceId, 0);
}

// The id is stored before the rebuild, which reads it, and the signals come after, so a reader
// they wake finds the list that fits the new target.
void AttachObjectPaneModel::setTarget(uint id)
{
    m_targetId = id;
    rebuildCandidates();
    emit targetIdChanged();
    emit targetNameChanged();
    emit targetAttachableChanged();
}

QString AttachObjectPaneModel::targetName() const
{
    return attachNameOf(m_targetId);
}

bool AttachObjectPaneModel::targetAttachable() const
{
    return m_sourceId != 0 && m_targetId != 0
           && vtl::layout::AttachableNode::CheckAttachable(m_sourceId, m_targetId);
}

bool AttachObjectPaneModel::isTargetMechanism() const
{
    return m_targetId != 0 && sdf::SdfManager::Exists(m_targetId)
           && sdf::SdfManager::Get<vtl::layout::Mechanism>(m_targetId) != nullptr;
}

// Gives QML a view straight onto m_candidates, without a copy. Only the count and at callbacks are
// supplied, so QML can read the list but not append to it or clear it.
QQmlListProperty<IdNameType> AttachObjectPaneModel::mechanismCandidates()
{
    return QQmlListProperty<IdNameType>(
        this, &m_candidates,
        [](QQmlListProperty<IdNameType>* list) {
            return static_cast<qsizetype>(static_cast<std::vector<IdNameType*>*>(list->data)->size());
        },
        [](QQmlListProperty<IdNameType>* list, qsizetype index) {
            return static_cast<std::vector<IdNameType*>*>(list->data)->at(static_cast<std::size_t>(index));
        });
}

void AttachObjectPaneModel::clearCandidates()
{
    for (IdNameType* entry : m_candidates)
        delete entry;
    m_candidates.clear();
}

// A device with 3 frames, one of them a mounting frame, and 4 links offers 1 entry to a robot
// source and 3 + 4 = 7 to another source. The source kind is read at this moment, so the source
// has to be set before the target.
void AttachObjectPaneModel::rebuildCandidates()
{
    clearCandidates();
    if (!isTargetMechanism())
        return;
    auto* mechanism = sdf::SdfManager::Get<vtl::layout::Mechanism>(m_targetId);
    const bool robotSource = sdf::SdfManager::IsA(m_sourceId, sdf::ObjectType::Manipulator);
    if (auto* tool = dynamic_cast<vtl::layout::Tool*>(mechanism)) {
        for (const vtl::layout::ToolFrame* frame : tool->getToolFrames())
            m_candidates.push_back(new IdNameType(frame->getId(), frame->getName(), AttachPaneItemType::ToolFrame));
    } else if (auto* device = dynamic_cast<vtl::layout::Device*>(mechanism)) {
        // A robot stands only on a mounting frame.
        for (const vtl::layout::DeviceFrame* frame : device->getDeviceFrames())
            if (!robotSource || frame->isMountingFrame())
                m_candidates.push_back(new IdNameType(frame->getId(), frame->getName(), AttachPaneItemType::DeviceFrame));
    } else if (auto* robot = dynamic_cast<vtl::layout::Manipulator*>(mechanism)) {
        if (robot->getWrist())
            m_candidates.push_back(new IdNameType(robot->getWrist()->getId(), "tool0", AttachPaneItemType::Wrist));
    }
    // A mechanism that is neither tool, device nor manipulator still offers its links, unless the
    // source is a robot.
    if (!robotSource)
        for (const vtl::layout::Link* link : mechanism->links)
            m_candidates.push_back(new IdNameType(link->getId(), link->getName(), AttachPaneItemType::Link));
}

void AttachObjectPaneModel::candidateSelected(uint id, int type)
{
    // The chosen entry shows in the view: a link itself, the wrist as its tool0.
    if (auto* scene = vtl::visual::Scene::Get()) {
        if (type == int(AttachPaneItemType::Wrist)) {
            // The wrist leads to its task and the task to its tool0; where one of them is missing,
            // the selection in the view stays as it is.
            const auto* wrist = sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<sdf::WristInterface>(id) : nullptr;
            const vtl::task::Task* task = wrist ? wrist->getTask() : nullptr;
            if (task && task->getTool0())
                scene->setVisualSelected(task->getTool0()->getId());
        } else if (type == int(AttachPaneItemType::Link)) {
            scene->setVisualSelected(id);
        }
    }
    // Tested after the highlighting, so picking the same entry again selects it in the view once
    // more but emits no signal.
    if (id == m_candidateId)
        return;
    m_candidateId = id;
    emit candidateIdChanged();
}

bool AttachObjectPaneModel::sourceIsRobot() const
{
    return m_sourceId != 0 && sdf::SdfManager::IsA(m_sourceId, sdf::ObjectType::Manipulator);
}

void AttachObjectPaneModel::attachTo(bool keepPos)
{
    // Candidate 0 means none is chosen: with target 12 the source goes onto 12, with candidate 15
    // onto 15.
    AttachmentModel::inst()->attachTo(m_sourceId, m_candidateId ? m_candidateId : m_targetId, keepPos);
}

void AttachObjectPaneModel::setTargetInputChecked(bool checked)
{
    // Dropping the old connection first keeps a second call with true from connecting twice, and
    // is all that a call with false does.
    QObject::disconnect(m_treeConnection);
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    // Queued, so the slot runs from the event loop after the tree has finished emitting and reads
    // the selection as it is then.
    if (checked && tree)
        m_treeConnection = connect(tree, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                                   &AttachObjectPaneModel::onTreeSelectionChanged, Qt::QueuedConnection);
}

void AttachObjectPaneModel::onTreeSelectionChanged()
{
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (!tree || !tree->hasSingleSelection())
        return;
    const uint selected = tree->getSelectedId();
    // A selected object that cannot take the source leaves the current target in place.
    if (vtl::layout::AttachableNode::CheckAttachable(m_sourceId, selected))
        setTarget(selected);
}

} // namespace plugin::home

#include "moc_AttachObjectPaneModel.cpp"
