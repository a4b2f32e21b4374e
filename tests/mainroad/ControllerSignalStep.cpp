// One step of the robot programmer's road, in the window the road has open:
// the controller pane's "New Signal" makes the digital output doStart, the
// station logic gets a logic gate from its Add Component menu, and its "Add
// I/O Connection" wires doStart to the gate's InputA; in a run a press on
// doStart in the I/O simulator reaches the gate. The run is stopped and the
// station restored afterwards.
#include "support/MainWindowDriver.h"

#include "controller/ControllerInterface.h"
#include "esys/ActionManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Manipulator.h"
#include "simulation/Simulation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace controller_signal_step {
namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;

QString motionStatus()
{
    QQuickItem* text = FindByObjectName(QStringLiteral("motionStatusText"));
    return text ? text->property("text").toString() : QString();
}

// Opens the drop-down list of the connection dialog and clicks the entry.
bool chooseEntry(const QString& box, const QString& entry)
{
    if (!ClickItem(FindByObjectName(box)))
        return false;
    Settle(4);
    const bool clicked = ClickText(entry);
    Settle(4);
    QQuickItem* list = FindByObjectName(box);
    return clicked && list && list->property("currentText").toString() == entry;
}

// Types into a field of the dialog as a user does.
bool typeInto(QQuickWindow* dialog, const QString& field, const QString& text)
{
    QQuickItem* item = FindByObjectName(field);
    if (!item || !ClickItem(item))
        return false;
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(dialog, c.toLatin1());
    Settle(2);
    return true;
}

unsigned componentNamed(const std::string& name)
{
    for (const auto* component : vtl::smartcomp::GetAllSmartComponents())
        if (component->getName() == name)
            return component->getId();
    return 0;
}

int signalOf(unsigned componentId, unsigned signalId)
{
    if (!sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(componentId))
        return -1;
    return sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId)->getSignal(signalId)->getDigitalValue();
}

} // namespace
} // namespace controller_signal_step

void MainRoadControllerSignalStep(vtl::layout::Manipulator* robot)
{
    using namespace controller_signal_step;
    ASSERT_NE(robot, nullptr);
    vtl::ControllerInterface* controller = robot->getController();
    ASSERT_NE(controller, nullptr);
    const QString controllerName = QString::fromStdString(controller->getName());

    // The controller pane's "Signal" folder, its menu's "New Signal".
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Signal")) != nullptr; }, 5000))
        << Screenshot(QStringLiteral("mainroad_signal_folder_missing")).toStdString();
    Settle();
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Signal")), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("New Signal")));
    QQuickWindow* dialog = korvelle::test::ActionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && FindByObjectName(QStringLiteral("signalTypeBox")); },
                                5000));
    Settle(4);
    ASSERT_TRUE(korvelle::test::FocusWindow(dialog));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("signalTypeBox"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Digital Output")));
    ASSERT_TRUE(typeInto(dialog, QStringLiteral("signalNameInput"), QStringLiteral("doStart")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("signalApplyButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    unsigned doStart = 0;
    for (const auto& [id, signal] : controller->getSignals())
        if (signal->getName() == "doStart")
            doStart = id;
    ASSERT_NE(doStart, 0u) << "the controller has the new output";

    // The station logic: a logic gate from its Add Component menu.
    const QString logicName = QString::fromStdString(vtl::smartcomp::StationLogic::inst()->getName());
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("editStationLogic")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("composeTab")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addComponentButton")));
    Settle(4);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addComponent_LogicGate"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("LogicGate_1") != 0; }, 5000));
    const unsigned gate = componentNamed("LogicGate_1");
    const unsigned inputA = 11;
    Settle(6);

    // "Add I/O Connection": the controller's doStart to the gate's InputA.
    ASSERT_TRUE(ClickText(QStringLiteral("Signals and Connections")));
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createConnectionPane")) != nullptr; }, 8000));
    Settle(6);
    ASSERT_TRUE(chooseEntry(QStringLiteral("sourceObjectBox"), controllerName));
    ASSERT_TRUE(chooseEntry(QStringLiteral("sourceSignalBox"), QStringLiteral("doStart")));
    ASSERT_TRUE(chooseEntry(QStringLiteral("targetObjectBox"), QStringLiteral("LogicGate_1")));
    ASSERT_TRUE(chooseEntry(QStringLiteral("targetSignalBox"), QStringLiteral("InputA")));
    Screenshot(QStringLiteral("mainroad_station_logic_connection"), korvelle::test::ActionDialog());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    auto wired = [&] {
        for (const auto* connection : vtl::smartcomp::StationLogic::inst()->connections())
            if (connection->matchSrc(controller->getId(), doStart) && connection->matchDst(gate, inputA))
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(wired, 3000)) << "the connection is stored in the station logic";
    ASSERT_TRUE(QTest::qWaitFor([] { return !korvelle::test::ActionDialog()->isVisible(); }, 5000));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_station_logic_wired"));
    QMetaObject::invokeMethod(vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin(), "removeEditor",
                              Q_ARG(QString, logicName));
    Settle(4);

    // A run; the I/O simulator on the robot; a press on doStart reaches the gate.
    EXPECT_EQ(signalOf(gate, inputA), 0);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("startSimulation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return motionStatus() == QStringLiteral("Motion Status: InMotion"); }, 30000))
        << motionStatus().toStdString();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("ioSimulator")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("ioSimulatorPane")) != nullptr; }, 5000));
    QQuickWindow* io = korvelle::test::ActionDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return io->isVisible() && io->isExposed(); }, 5000));
    // A window manager that reparents the dialog can report it at its new
    // frame's origin just after the show; the pick that fills the pane
    // leaves it where it was put.
    const QPoint placed = io->position();
    const QRect frameOrigin(QPoint(0, 0), io->size());
    io->handle()->QPlatformWindow::setGeometry(frameOrigin);
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(io, frameOrigin);
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle();
    ASSERT_TRUE(ClickText(QString::fromStdString(robot->getName())));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("doStart_0")) != nullptr; }, 5000));
    Settle(4);
    EXPECT_EQ(io->position(), placed) << "the I/O simulator keeps its place when its pane fills";
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("doStart_0"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return signalOf(gate, inputA) == 1; }, 5000)) << "the gate takes doStart";
    EXPECT_TRUE(vtl::simulation::Simulation::inst()->isInSimulation()) << "during the run";
    Settle(4);
    Screenshot(QStringLiteral("mainroad_station_logic_fired"));
    Screenshot(QStringLiteral("mainroad_station_logic_fired_io"), korvelle::test::ActionDialog());
    QMetaObject::invokeMethod(korvelle::test::ActionDialog(), "close");
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("stopSimulation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.restoreStationState")); },
                                10000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("restoreStationState")));
    Settle(4);
}
