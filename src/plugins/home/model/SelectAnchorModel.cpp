/*
 * Keeps the id of one anchor object and feeds it from the object tree. A tree selection passes the
 * active check, then the single-selection check, then the type check in setAnchor, and only then
 * replaces the id.
 */
#include "plugins/home/model/SelectAnchorModel.h"

#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"

namespace plugin::home {

SelectAnchorModel::SelectAnchorModel(QObject* parent) : QObject(parent)
{
    if (auto* tree = vtl::gui::TreeSelectionModel::Get())
        connect(tree, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                &SelectAnchorModel::onTreeSelectionChanged);
}

// Looked up afresh on each read, so an anchor that can no longer be found reads as an empty name
// although its id is still held.
QString SelectAnchorModel::anchorName() const
{
    const auto* object = vtl::gui::LookupObject(m_anchorId);
    return object ? QString::fromStdString(object->getName()) : QString();
}

void SelectAnchorModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

bool SelectAnchorModel::setAnchor(unsigned id)
{
    const auto* object = vtl::gui::LookupObject(id);
    if (!object)
        return false;
    switch (object->getType()) {
    case sdf::ObjectType::Assembly:
    case sdf::ObjectType::Part:
    case sdf::ObjectType::Tool:
    case sdf::ObjectType::Device:
    case sdf::ObjectType::Manipulator:
        break;
    default:
        return false;
    }
    m_anchorId = id;
    emit anchorNameChanged();
    return true;
}

void SelectAnchorModel::selectionChanged()
{
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (tree && tree->hasSingleSelection())
        setAnchor(tree->getSelectedId());
}

void SelectAnchorModel::onTreeSelectionChanged()
{
    // The active flag gates only the tree's signal; a direct call of selectionChanged takes the
    // current selection even while inactive.
    if (m_active)
        selectionChanged();
}

void SelectAnchorModel::clearAnchor()
{
    m_anchorId = 0;
    emit anchorNameChanged();
}

} // namespace plugin::home

#include "moc_SelectAnchorModel.cpp"
