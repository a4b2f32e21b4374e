/*
 * Keeps a working copy of one link while its pane is open and hands it back to the mechanism
 * definition when the user confirms. initData has to run first: it remembers the definition, loads
 * or invents the link and fills the geometry picker. The picker holds the geometry during editing,
 * and takeGeometry copies its ids into the link just before createLink or modifyLink passes it on.
 * Failures in the definition arrive as exceptions and are shown as messages.
 */
#include "plugins/modeling/model/CreateLinkModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/model/CreateMechanismModel.h"
#include "plugins/modeling/model/GeometrySelectionModel.h"

#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace plugin::modeling {

CreateLinkModel::CreateLinkModel(QObject* parent) : QObject(parent), geometryList(new GeometrySelectionModel(this)) {}

CreateLinkModel::~CreateLinkModel() = default;

void CreateLinkModel::setName(const QString& text)
{
    if (text == link.name)
        return;
    link.name = text;
    emit nameChanged();
}

void CreateLinkModel::setIsBaseLink(bool on)
{
    if (on == link.isBaseLink)
        return;
    link.isBaseLink = on;
    emit isBaseLinkChanged();
}

void CreateLinkModel::initData(uint id, CreateMechanismModel* parent)
{
    if (!parent) {
        ShowMessage(tr("The link pane was opened without its mechanism definition."));
        return;
    }
    // Id 0 means a new link, so only another id is looked up. Both refusals return before anything
    // is stored, so the pane keeps its former state.
    if (id != 0 && parent->links.count(id) == 0) {
        ShowMessage(tr("The link to edit is no longer part of the mechanism definition."));
        return;
    }
    linkId = id;
    parentModel = parent;
    geometryList->clear();
    if (id != 0) {
        link = parent->links.at(id);
        for (unsigned geometry : link.geometryIds)
            geometryList->addGeometry(geometry);
    } else {
        link = Link();
        auto* names = vtl::gui::NameManager::Get();
        link.name = names ? names->nextName(parent, QStringLiteral("L"), 1, 0, 0) : QStringLiteral("L_1");
        // The first link of a definition without a base is proposed as the base; later ones are
        // not.
        link.isBaseLink = parent->baseLinkId == 0;
    }
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selection->clearSelection();
    emit linkIdChanged();
    emit nameChanged();
    emit isBaseLinkChanged();
}

QString CreateLinkModel::getGeometrySelectionWarning(uint geometryId) const
{
    if (!parentModel)
        return {};
    for (const auto& [id, other] : parentModel->links) {
        // The link's own geometry is skipped, otherwise editing a link would report its objects as
        // taken by itself.
        if (id == linkId || !other.geometryIds.contains(geometryId))
            continue;
        const sdf::SdfObject* object = sdf::SdfManager::Get(geometryId);
        const QString objectName = object ? QString::fromStdString(object->getName()) : QString::number(geometryId);
        return tr("%1 is already in %2").arg(objectName, other.name);
    }
    return {};
}

void CreateLinkModel::takeGeometry()
{
    // Throwing here guards the callers, which use parentModel right after this call; their catch
    // blocks turn it into a message.
    if (!parentModel)
        throw std::logic_error("the link pane was not initialised");
    link.geometryIds = geometryList->ids();
}

void CreateLinkModel::createLink()
{
    try {
        takeGeometry();
        parentModel->createLink(0, link);
    } catch (const std::exception& error) {
        ShowMessage(tr("The link cannot be created: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateLinkModel::modifyLink()
{
    try {
        takeGeometry();
        parentModel->modifyLink(linkId, link);
    } catch (const std::exception& error) {
        ShowMessage(tr("The link cannot be changed: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace plugin::modeling

#include "moc_CreateLinkModel.cpp"
