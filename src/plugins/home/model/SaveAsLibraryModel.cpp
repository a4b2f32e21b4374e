/*
 * Binds the save-as-library pane to one object and turns the chosen folder and title into a run of
 * "vtl.saveAsLibrary". The constructor wires the broker's signals, then the first pane-opened
 * signal delivers the object id, from which the name, title and nested state are set. Until then
 * the id is 0. Broker signals are compared with that id and change the saved or nested flag, or
 * ask for the pane to be closed.
 */
#include "plugins/home/model/SaveAsLibraryModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/LayoutModel.h"
#include "sdformat/SdfManager.h"

namespace plugin::home {

SaveAsLibraryModel::SaveAsLibraryModel(QObject* parent) : QObject(parent)
{
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::itemRenamed, this,
            &SaveAsLibraryModel::onItemRenamed);
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    connect(broker, &vtl::broker::SignalBrokerPrivate::preRemoveSC, this, [this](uint scId, uint) {
        auto* layout = vtl::gui::LayoutModel::Get();
        // Id 0 means no object is bound yet. The layout is asked too, so that removing a component
        // around the object also closes the pane; without a layout just the direct match counts.
        if (m_objectId != 0 && (scId == m_objectId || (layout && layout->hasChildSmartComponent(scId, m_objectId))))
            emit paneShouldClose();
    });
    connect(broker, &vtl::broker::SignalBrokerPrivate::layoutObjectRemoved, this, [this](uint id, uint) {
        if (m_objectId != 0 && id == m_objectId)
            emit paneShouldClose();
    });
    connect(broker, &vtl::broker::SignalBrokerPrivate::layoutObjectMoved, this, [this](uint id, uint, uint parent) {
        if (id == m_objectId && m_nested != (parent != 0)) {
            m_nested = parent != 0;
            emit nestedChanged();
        }
    });
    // Builds the slot for either signal. The inner lambda copies `this` and `saved`, so it stays
    // valid after the constructor has returned, and it notifies only on a real change of the flag.
    auto marking = [this](bool saved) {
        return [this, saved](uint id) {
            if (id == m_objectId && m_saved != saved) {
                m_saved = saved;
                emit savedChanged();
            }
        };
    };
    connect(broker, &vtl::broker::SignalBrokerPrivate::librarySaved, this, marking(true));
    connect(broker, &vtl::broker::SignalBrokerPrivate::libraryDisconnected, this, marking(false));
    // The connection ends after its first signal, so a pane opened later for another object cannot
    // rebind this model.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &SaveAsLibraryModel::onOpenPane,
                Qt::SingleShotConnection);
}

SaveAsLibraryModel::~SaveAsLibraryModel() = default;

// Works on single UTF-16 units and keeps the length: "Arm-2 v1" becomes "Arm_2_v1", and an empty
// name stays empty.
QString SaveAsLibraryModel::SafeName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return safe;
}

void SaveAsLibraryModel::onOpenPane(const QVariantList& args)
{
    if (args.size() != 1) {
        vtl::AppLogger::inst().error("The save-as-library pane opens with one object id");
        return;
    }
    m_objectId = args[0].toUInt();
    // An id that no longer exists gives a null object, which leads to an empty name and to nested
    // being false.
    const sdf::SdfObject* object = sdf::SdfManager::Exists(m_objectId) ? sdf::SdfManager::Get(m_objectId) : nullptr;
    m_objectName = SafeName(object ? QString::fromStdString(object->getName()) : QString());
    emit objectIdChanged(m_objectId);
    emit objNameChanged(m_objectName);
    // A parent of type StationLogic does not count as nesting, nor does parent id 0.
    const bool nested = object && object->isObjParentSet() && object->getObjParentId() != 0 &&
                        !sdf::SdfManager::IsA(object->getObjParentId(), sdf::ObjectType::StationLogic);
    if (nested != m_nested) {
        m_nested = nested;
        emit nestedChanged();
    }

    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Save As Library - ") + m_objectName);
    if (m_title != m_objectName) {
        m_title = m_objectName;
        emit titleChanged(m_title);
    }
}

void SaveAsLibraryModel::onItemRenamed(uint objId, const QString& name)
{
    if (objId != m_objectId)
        return;
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Save As Library - ") + name);
}

bool SaveAsLibraryModel::saveAsLibraryWithPath(const QString& path, const QString& title)
{
    const QString file = path + QLatin1Char('/') + title + QStringLiteral(".vtlib");
    bool failed = false;
    // The outcome is learned from actionFailed, so the watch must be in place before the action is
    // invoked. It holds a reference to the local `failed` and has to be disconnected before this
    // method returns. A failure signalled after invokeAction has returned is not seen.
    auto watch = connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed, this,
                         [&failed](const QString&, const QString&) { failed = true; });
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.saveAsLibrary"), {m_objectId, title, file});
    disconnect(watch);
    return !failed;
}

} // namespace plugin::home

#include "moc_SaveAsLibraryModel.cpp"
