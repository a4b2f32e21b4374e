#include "plugins/home/command/RenameTreeItemCommand.h"

#include "broker/SignalBrokerPrivate.h"
#include "layout/AttachmentManager.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace plugin::home {

namespace {

using RenamedItemType = vtl::gui::TreeItemType;

RenamedItemType typeOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<RenamedItemType>())
        return value.value<RenamedItemType>();
    return static_cast<RenamedItemType>(value.toInt());
}

bool namesAttachment(RenamedItemType type)
{
    switch (type) {
    case RenamedItemType::Manipulator:
    case RenamedItemType::Device:
    case RenamedItemType::SmartComponent:
    case RenamedItemType::Assembly:
    case RenamedItemType::Part:
    case RenamedItemType::Tool:
    case RenamedItemType::Frame:
        return true;
    default:
        return false;
    }
}

// The rows under the attachment target that stand for the object show its
// name as the layout tree writes it there.
void renameAttachmentEntries(unsigned id, const QString& name)
{
    auto* attachments = vtl::layout::AttachmentManager::inst();
    auto* layout = vtl::gui::LayoutModel::Get();
    if (!layout || !attachments->isAttached(id))
        return;
    unsigned target = attachments->getAttachmentTarget(id);
    if (target == 0)
        return;
    if (sdf::SdfManager::ExistsAs<vtl::layout::Wrist>(target))
        if (const auto* robot = sdf::SdfManager::Get<vtl::layout::Wrist>(target)->getManipulator())
            target = robot->getId();
    vtl::gui::TreeItem* targetItem = layout->storage().findById(target);
    if (!targetItem)
        return;
    for (int row = 0; row < targetItem->childCount(); ++row) {
        vtl::gui::TreeItem* child = targetItem->child(row);
        if (child->data(vtl::gui::TreeModel::SourceIdRole).toUInt() == id)
            layout->controller().setItemData(*layout, child, QLatin1Char('<') + name + QLatin1Char('>'),
                                             Qt::DisplayRole);
    }
}

} // namespace

bool RenamesObject(RenamedItemType type)
{
    if (namesAttachment(type))
        return true;
    switch (type) {
    case RenamedItemType::Station:
    case RenamedItemType::Body:
    case RenamedItemType::PointCloud:
    case RenamedItemType::Link:
    case RenamedItemType::ToolData:
    case RenamedItemType::SpeedData:
    case RenamedItemType::WObjData:
    case RenamedItemType::ControllerSystem:
    case RenamedItemType::MechanicalUnitGroup:
    case RenamedItemType::MechanicalUnitManipulator:
    case RenamedItemType::MechanicalUnitExternalAxis:
    case RenamedItemType::ControllerTask:
    case RenamedItemType::ProcessOperation:
    case RenamedItemType::ProcessSubOperation:
    case RenamedItemType::GenericOperation:
    case RenamedItemType::CompoundOperation:
        return true;
    default:
        return false;
    }
}

RenameTreeItemCommand::RenameTreeItemCommand(QObject* sender) : vtl::ActionCommand(sender)
{
    m_objectId = args(0).toUInt();
    m_type = typeOf(args(1));
    m_newName = args(2).toString();
    readOldName();
}

RenameTreeItemCommand::RenameTreeItemCommand(unsigned objectId, RenamedItemType type, const QString& newName)
    : m_objectId(objectId), m_type(type), m_newName(newName)
{
    readOldName();
}

RenameTreeItemCommand::~RenameTreeItemCommand() = default;

void RenameTreeItemCommand::readOldName()
{
    if (sdf::SdfManager::Exists(m_objectId)) {
        m_oldName = QString::fromStdString(sdf::SdfManager::Get(m_objectId)->getName());
        return;
    }
    // Rows without a station object (groups, paths) keep their old text in the tree.
    for (vtl::gui::TreeModel* model :
         {static_cast<vtl::gui::TreeModel*>(vtl::gui::LayoutModel::Get()),
          static_cast<vtl::gui::TreeModel*>(vtl::gui::StationDataModel::Get())})
        if (model)
            if (const vtl::gui::TreeItem* item = model->storage().findById(m_objectId)) {
                m_oldName = item->getText();
                return;
            }
    if (RenamesObject(m_type))
        throw std::logic_error("object " + std::to_string(m_objectId) + " does not exist");
}

void RenameTreeItemCommand::redo()
{
    apply(m_newName);
}

void RenameTreeItemCommand::undo()
{
    apply(m_oldName);
}

void RenameTreeItemCommand::apply(const QString& name)
{
    vtl::gui::TreeModel* tree = nullptr;
    if (auto* layout = vtl::gui::LayoutModel::Get(); layout && layout->storage().contains(m_objectId))
        tree = layout;
    else if (auto* data = vtl::gui::StationDataModel::Get(); data && data->storage().contains(m_objectId))
        tree = data;
    if (tree)
        tree->controller().setItemName(*tree, m_objectId, name);

    if (RenamesObject(m_type) && sdf::SdfManager::Exists(m_objectId)) {
        sdf::SdfManager::Get(m_objectId)->setName(name.toStdString());
        if (namesAttachment(m_type))
            renameAttachmentEntries(m_objectId, name);
        else if (m_type == RenamedItemType::WObjData)
            if (auto* data = vtl::gui::StationDataModel::Get())
                data->renameWObjOf(m_objectId, name + QStringLiteral("_of"));
    }
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selection->updateCurrentDisplay(m_objectId, name);
    emit vtl::broker::SignalBrokerPrivate::inst()->itemRenamed(m_objectId, name);
}

} // namespace plugin::home
