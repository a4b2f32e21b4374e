#include "qmlgui/qmlmodule/AnchorInfoModel.h"

#include "qmlgui/SignalAssistant.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <QtDebug>

#include <exception>
#include <string>

namespace vtl::gui {

namespace {

std::string displayName(unsigned int itemId)
{
    if (itemId == 0)
        return {};
    const sdf::SdfObject* item = sdf::SdfManager::Get(itemId);
    if (!item || !item->getElement())
        return {};
    const unsigned int anchorId = item->getElement()->Get<unsigned int>("anchor", 0u);
    if (anchorId == 0)
        return {};
    const sdf::SdfObject* anchor = sdf::SdfManager::Get(anchorId);
    if (!anchor)
        return {};
    if (anchor->isType(sdf::ObjectType::Body)) {
        const sdf::SdfObject* part = sdf::SdfManager::Get(anchor->getObjParentId());
        return part ? part->getName() + " - " + anchor->getName() : std::string();
    }
    return anchor->getName();
}

} // namespace

AnchorInfoModel::AnchorInfoModel(QObject* parent) : QObject(parent)
{
    if (SignalAssistant* assistant = SignalAssistant::Get())
        connect(assistant, &SignalAssistant::paneOpened, this, &AnchorInfoModel::onOpenPane,
                Qt::SingleShotConnection);
}

void AnchorInfoModel::setItemId(unsigned int id)
{
    m_itemId = id;
    emit itemIdChanged();
    emit anchorNameChanged();
}

QString AnchorInfoModel::anchorName() const
{
    // A property read must not throw into QML: an id that names no object
    // (or an anchor kept after its object went) shows no name.
    try {
        return QString::fromStdString(displayName(m_itemId));
    } catch (const std::exception&) {
        return {};
    }
}

void AnchorInfoModel::onOpenPane(const QVariantList& args)
{
    // The opener hands over exactly the object id; anything else is a caller's
    // fault, reported and left without effect in every build.
    if (args.size() != 1) {
        qWarning("AnchorInfoModel: the pane takes one argument, the object id (args.size() == 1), got %d",
                 int(args.size()));
        return;
    }
    setItemId(args.first().toUInt());
    if (SignalAssistant* assistant = SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("View Object Anchor"));
}

} // namespace vtl::gui

#include "moc_AnchorInfoModel.cpp"
