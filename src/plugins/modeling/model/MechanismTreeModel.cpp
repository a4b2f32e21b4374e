#include "plugins/modeling/model/MechanismTreeModel.h"

#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace plugin::modeling {

namespace {

using vtl::gui::TreeItem;
using vtl::gui::TreeItemType;

const QString kOk = QStringLiteral("OK");
const QString kNotOk = QStringLiteral("notOK");

constexpr int kLinkType = int(TreeItemType::Link);
constexpr int kPartType = int(TreeItemType::Part);
constexpr int kAssemblyType = int(TreeItemType::Assembly);
constexpr int kLinksType = int(TreeItemType::Links);
constexpr int kJointsType = int(TreeItemType::Joints);
constexpr int kFramesType = int(TreeItemType::Frames);
constexpr int kJointType = int(TreeItemType::Joint);
constexpr int kDependenciesType = int(TreeItemType::Dependencies);
constexpr int kDependencyType = int(TreeItemType::Dependency);
constexpr int kFrameType = int(TreeItemType::Frame);

}  // namespace

MechanismTreeModel::MechanismTreeModel(QObject* parent) : vtl::gui::TreeModel(parent) {}

MechanismTreeModel::~MechanismTreeModel() = default;

QString MechanismTreeModel::PlainName(const QString& text)
{
    const qsizetype cut = text.lastIndexOf(QLatin1Char('('));
    return (cut < 0 ? text : text.left(cut)).trimmed();
}

TreeItem* MechanismTreeModel::append(TreeItem* parent, const QString& text, int type, std::optional<unsigned> id)
{
    return appendItem(parent, text, static_cast<TreeItemType>(type), id);
}

TreeItem* MechanismTreeModel::row(unsigned id) const
{
    return storage().getItem(id);
}

void MechanismTreeModel::setStatus(TreeItem* item, const QString& status)
{
    if (item)
        controller().setItemStatus(item, status);
}

void MechanismTreeModel::expand(TreeItem* item)
{
    if (item)
        emit expandTreeNode(indexFromItem(item));
}

void MechanismTreeModel::initTree(const QString& name, int kind, unsigned mechanismId)
{
    QString framesTitle;
    QString framesStatus = kNotOk;
    switch (kind) {
    case int(TreeItemType::Manipulator):
        framesTitle = tr("Wrist Frame");
        break;
    case int(TreeItemType::Device):
        framesTitle = tr("Device Frames");
        framesStatus = kOk;
        break;
    case int(TreeItemType::Tool):
        framesTitle = tr("Tooldata");
        break;
    default:
        throw std::logic_error("a mechanism is a manipulator, a device or a tool, not kind " + std::to_string(kind));
    }
    mechanism = append(rootItem(), name, kind, mechanismId);
    links = append(mechanism, tr("Links"), kLinksType, std::nullopt);
    setStatus(links, kNotOk);
    joints = append(mechanism, tr("Joints"), kJointsType, std::nullopt);
    setStatus(joints, kNotOk);
    frames = append(mechanism, framesTitle, kFramesType, std::nullopt);
    setStatus(frames, framesStatus);
    dependencies = append(mechanism, tr("Dependencies"), kDependenciesType, std::nullopt);
    setStatus(dependencies, kOk);
    expand(links);
}

void MechanismTreeModel::clearTree()
{
    clearModel();
    mechanism = links = joints = frames = dependencies = nullptr;
}

void MechanismTreeModel::setMechanismRowName(const QString& name)
{
    if (mechanism)
        controller().setItemName(*this, mechanism->getId(), name);
}

void MechanismTreeModel::setMechanismRowType(int kind)
{
    if (!mechanism)
        return;
    controller().setItemType(*this, mechanism->getId(), static_cast<TreeItemType>(kind));
    if (kind == int(TreeItemType::Manipulator)) {
        frames->setText(tr("Wrist Frame"));
    } else if (kind == int(TreeItemType::Device)) {
        frames->setText(tr("Device Frames"));
        setStatus(frames, kOk);
    } else if (kind == int(TreeItemType::Tool)) {
        frames->setText(tr("Tooldata"));
    }
}

void MechanismTreeModel::fillLink(TreeItem* item, const Link& link)
{
    for (unsigned id : link.geometryIds) {
        const sdf::SdfObject* object = sdf::SdfManager::Get(id);
        const int type = object->isType(sdf::ObjectType::Part) ? kPartType : kAssemblyType;
        append(item, QString::fromStdString(object->getName()), type, id);
    }
    if (autoExpand && item->childCount() > 0)
        expand(item->child(0));
}

void MechanismTreeModel::addLinkRow(const Link& link, unsigned linkId)
{
    fillLink(append(links, link.name, kLinkType, linkId), link);
}

void MechanismTreeModel::updateLinkRow(const Link& link, unsigned linkId)
{
    const int position = row(linkId)->row();
    controller().removeItem(*this, linkId);
    fillLink(insertItem(links, link.name, TreeItemType::Link, unsigned(position), linkId), link);
}

void MechanismTreeModel::markBaseLinkRow(unsigned linkId)
{
    TreeItem* item = row(linkId);
    controller().setItemName(*this, linkId, item->getText() + QStringLiteral(" (BaseLink)"));
}

void MechanismTreeModel::renameRow(unsigned id, const QString& text)
{
    controller().setItemName(*this, id, text);
}

void MechanismTreeModel::setLinksStatus(const QString& status)
{
    setStatus(links, status);
}

void MechanismTreeModel::appendLinkReference(TreeItem* parent, unsigned linkId, const QString& suffix)
{
    const TreeItem* link = row(linkId);
    TreeItem* reference = append(parent, PlainName(link->getText()) + suffix, link->getItemType(), std::nullopt);
    if (autoExpand && suffix == QStringLiteral(" (Child link)"))
        expand(reference);
}

void MechanismTreeModel::fillJoint(TreeItem* item, const Joint& joint, bool oldJ3)
{
    QString text = joint.name;
    if (joint.isActive)
        text += QStringLiteral(" (Active joint %1)").arg(joint.index);
    else if (oldJ3)
        text += QStringLiteral("(Old J3)");
    item->setText(text);
    appendLinkReference(item, joint.parentLinkId, QStringLiteral(" (Parent link)"));
    if (joint.childLinkId != 0)
        appendLinkReference(item, joint.childLinkId, QStringLiteral(" (Child link)"));
}

void MechanismTreeModel::addJointRow(const Joint& joint, unsigned jointId, bool oldJ3)
{
    fillJoint(append(joints, joint.name, kJointType, jointId), joint, oldJ3);
}

void MechanismTreeModel::updateJointRow(const Joint& joint, unsigned jointId, bool oldJ3)
{
    removeChildRows(row(jointId));
    fillJoint(row(jointId), joint, oldJ3);
}

void MechanismTreeModel::setJointsStatus(const QString& status)
{
    setStatus(joints, status);
}

void MechanismTreeModel::removeJointRow(unsigned jointId)
{
    removeRow(jointId);
}

void MechanismTreeModel::addFrameRow(const FrameData& frame, unsigned frameId)
{
    TreeItem* item = append(frames, frame.name, kFrameType, frameId);
    const TreeItem* link = row(frame.parentLinkId);
    TreeItem* reference = append(item, link->getText(), link->getItemType(), std::nullopt);
    setStatus(frames, kOk);
    if (autoExpand)
        expand(reference);
}

void MechanismTreeModel::updateFrameRow(const FrameData& frame, unsigned frameId)
{
    TreeItem* item = row(frameId);
    removeChildRows(item);
    const TreeItem* link = row(frame.parentLinkId);
    TreeItem* reference = append(item, link->getText(), link->getItemType(), std::nullopt);
    item->setText(frame.name);
    if (autoExpand)
        expand(reference);
}

void MechanismTreeModel::removeFrameRow(unsigned frameId)
{
    removeRow(frameId);
}

void MechanismTreeModel::setFramesStatus(const QString& status)
{
    setStatus(frames, status);
}

void MechanismTreeModel::clearFrameRows()
{
    while (frames->childCount() > 0) {
        const unsigned id = frames->child(frames->childCount() - 1)->getId();
        removeRow(id);
    }
    setStatus(frames, kNotOk);
}

void MechanismTreeModel::fillDependency(TreeItem* item, const Dependency& dependency)
{
    item->setText(PlainName(row(dependency.jointId)->getText()));
    for (unsigned lead : dependency.leadJointIds) {
        const TreeItem* joint = row(lead);
        append(item, PlainName(joint->getText()) + QStringLiteral("(Lead Joint)"), joint->getItemType(),
               std::nullopt);
    }
    setStatus(dependencies, kOk);
    if (autoExpand)
        expand(item);
}

void MechanismTreeModel::addDependencyRow(const Dependency& dependency, unsigned dependencyId)
{
    fillDependency(append(dependencies, QString(), kDependencyType, dependencyId), dependency);
}

void MechanismTreeModel::updateDependencyRow(const Dependency& dependency, unsigned dependencyId)
{
    removeChildRows(row(dependencyId));
    fillDependency(row(dependencyId), dependency);
}

void MechanismTreeModel::removeDependencyRow(unsigned dependencyId)
{
    removeRow(dependencyId);
}

void MechanismTreeModel::removeChildRows(TreeItem* item)
{
    const int count = item->childCount();
    if (count == 0)
        return;
    beginRemoveRows(indexFromItem(item), 0, count - 1);
    controller().eraseChildrenRecursively(item);
    for (int position = count - 1; position >= 0; --position)
        item->removeChild(position);
    endRemoveRows();
}

void MechanismTreeModel::removeRow(unsigned id)
{
    TreeItem* item = row(id);
    removeChildRows(item);
    TreeItem* group = item->parentItem();
    const int position = item->row();
    beginRemoveRows(indexFromItem(group), position, position);
    storage().unregisterItem(id);
    group->removeChild(position);
    endRemoveRows();
}

}  // namespace plugin::modeling
