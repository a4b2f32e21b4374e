/*
 * Keeps the id, name and kind of the one system whose signals the pane shows, and sends signal
 * changes to it. updateSignals() reads the object tree's selection and passes it to select(),
 * which resolves it to a system; setDSignalValue() later uses the stored id and kind to address
 * the broker.
 */
#include "plugins/simulation/model/IOSimulatorModel.h"

#include "plugins/simulation/model/Guarded.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "layout/Manipulator.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"

namespace plugin::simulation {

using IOItemType = vtl::gui::TreeItemType;

IOSimulatorModel::IOSimulatorModel(QObject* parent) : QObject(parent)
{
    // The connection ends after its first signal, so this model sets the dialog title once and
    // ignores later openings.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &IOSimulatorModel::onOpenPane,
                Qt::SingleShotConnection);
}

IOSimulatorModel::~IOSimulatorModel() = default;

void IOSimulatorModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("I/O Simulator"));
}

void IOSimulatorModel::updateSignals()
{
    Guarded("selecting the I/O system", [this] {
        auto* selection = vtl::gui::TreeSelectionModel::Get();
        if (selection)
            select(selection->getSelectedIds(), selection->getSelectedTypes());
    });
}

void IOSimulatorModel::select(const std::vector<unsigned>& ids, const std::vector<IOItemType>& types)
{
    // An empty or multiple selection keeps the system shown before.
    if (ids.size() != 1 || types.empty())
        return;
    const unsigned selected = ids.front();
    switch (types.front()) {
    case IOItemType::Station:
        // The logic object's own id is taken, not the id of the selected station row.
        id = vtl::smartcomp::StationLogic::inst()->getId();
        // The same in every language.
        name = QStringLiteral("Station Logic");
        controller = false;
        break;
    case IOItemType::SmartComponent: {
        // Checked before Get(), as the row's id may no longer name an object of this type.
        if (!sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(selected))
            return;
        id = selected;
        name = QString::fromStdString(sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(selected)->getName());
        controller = false;
        break;
    }
    case IOItemType::Manipulator: {
        if (!sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(selected))
            return;
        const vtl::ControllerInterface* robotController =
            sdf::SdfManager::Get<vtl::layout::Manipulator>(selected)->getController();
        // A robot without a controller has no signals to show.
        if (!robotController)
            return;
        // The signals belong to the controller, so its id is stored rather than the robot's.
        id = robotController->getId();
        name = QString::fromStdString(robotController->getName());
        controller = true;
        break;
    }
    default:
        return;
    }
    // Sent after all the fields are set, so a binding never sees a new id with an old name.
    // isController has no signal of its own and is announced by selectedIdChanged.
    emit signalsChanged();
    emit selectedIdChanged();
    emit selectedNameChanged();
}

void IOSimulatorModel::setDSignalValue(int value, uint signalId)
{
    Guarded("setting a digital signal", [&] {
        // The kind stored by select() chooses the broker call, since controllers and smart
        // components are addressed by different ones.
        if (controller)
            vtl::broker::SignalBroker::setDSignalValue(id, signalId, value);
        else
            vtl::broker::SignalBroker::smartSetDSignalValue(id, signalId, value);
    });
}

} // namespace plugin::simulation

#include "moc_IOSimulatorModel.cpp"
