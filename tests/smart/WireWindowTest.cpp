// The I/O connection and binding dialogs of the component editor in the real
// main window: a user component with two logic gates and a pulse generator;
// the dialogs offer only wires the rules allow, copy the source's value on
// create, and Ctrl+Z puts values and the firing order back.
#include "EditorWindowSupport.h"
#include "SmartSceneSupport.h"
#include "support/MainWindowDriver.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <string>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace wire_window_test {

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using smartaddontest::componentNamed;
using smartaddontest::shownRow;
using vtl::smartcomp::Aggregation;
using vtl::smartcomp::SmartComponent;

SmartComponent* component(unsigned id)
{
    return sdf::SdfManager::Get<SmartComponent>(id);
}

// The entries a drop-down list of the dialog offers.
QStringList entries(const QString& box)
{
    // A list that cannot be found gives the same empty result as one without entries.
    QQuickItem* list = FindByObjectName(box);
    QStringList texts;
    if (!list)
        return texts;
    const int count = list->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QString text;
        // The item is known here only as a QQuickItem, so textAt of the QML control is called by
        // name through the meta-object system.
        QMetaObject::invokeMethod(list, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i));
        texts << text;
    }
    return texts;
}

// Opens the drop-down list and clicks the entry, as a user does.
bool choose(const QString& box, const QString& entry)
{
    // Returns true only if the list shows the entry afterwards. A click that landed on the same
    // text elsewhere in the window does not count.
    if (!ClickItem(FindByObjectName(box)))
        return false;
    // The pop-up needs time to open before its entry can be clicked, and after the click time to
    // close and update the current text.
    Settle(4);
    const bool clicked = ClickText(entry);
    Settle(4);
    // Looked up afresh, because the pointer from before the click is not relied on once the dialog
    // has reacted.
    QQuickItem* list = FindByObjectName(box);
    return clicked && list && list->property("currentText").toString() == entry;
}

// Waits up to 8 seconds for either dialog and returns the window its pane sits in, or null. The
// connection pane is looked for first, so it wins if both are there. Callers check the title to be
// sure which one they got.
QQuickWindow* dialogWindow()
{
    QQuickItem* pane = nullptr;
    (void)QTest::qWaitFor([&] {
        pane = korvelle::test::FindByObjectNameNow(QStringLiteral("createConnectionPane"));
        if (!pane)
            pane = korvelle::test::FindByObjectNameNow(QStringLiteral("createBindingPane"));
        return pane != nullptr;
    }, 8000);
    return pane ? pane->window() : nullptr;
}

// The main window is opened once for the suite and shared through a static member. SetUp skips the
// test when there is none.
class WireWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE),
                                                 QStringLiteral(SIMULATION_PLUGIN_FILE)});
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        // The window must be active before clicks and keys are sent to it.
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    // Developer lines of the panes ("qrc:/..."), none along a user's road.
    void TearDown() override
    {
        // TearDown runs even after SetUp has skipped the test, so it needs its own check. The
        // lines are joined into one string so that a failure prints them.
        if (window)
            EXPECT_EQ(qrcLines.take().join(QLatin1Char('\n')).toStdString(), "");
    }
    // Made anew for each test and constructed before SetUp runs.
    korvelle::test::QrcLines qrcLines;
    static void undo()
    {
        // The keys go to the focus window, which a dialog that just closed
        // may still be while the main window already counts as active.
        EXPECT_TRUE(korvelle::test::FocusWindow(window));
        // Sends a real Ctrl+Z and does not call the command manager, so the window's own shortcut
        // is tested as well. Callers that need the result at a certain time wait for it
        // afterwards.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        Settle(6);
    }

    // Static because SetUpTestSuite and undo are static too, and inline so that it needs no
    // definition outside the class.
    static inline QQuickWindow* window = nullptr;
};

} // namespace

// The steps build on each other through one undo stack. The edit, the move and the delete are each
// undone at once, which leaves the first connection, the binding and the second connection. The
// undos at the end take these away in reverse, so a step added in between must be undone too.
TEST_F(WireWindowTest, TheDialogsOfferOnlyValidWiresCopyValuesAndUndoRestoresThem)
{
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("WireCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createSmartComponent")));
    // The click creates the component through the window, so the test waits until the name can be
    // found; componentNamed gives 0 until then.
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("UserComponent_1") != 0; }, 5000));
    const unsigned userId = componentNamed("UserComponent_1");
    auto* user = sdf::SdfManager::Get<Aggregation>(userId);
    // Components inside it, made as the editor's add menu does.
    auto add = [userId](const char* type) {
        return korvelle::test::InvokeAndFindComponent(QStringLiteral("createSmartComponent"),
                                                      {userId, QString::fromLatin1(type)});
    };
    const unsigned gate1 = add("LogicGate");
    const unsigned gate2 = add("LogicGate");
    const unsigned pulse = add("PulseGenerator");
    ASSERT_NE(pulse, 0u);
    // Both sources are set to something other than what their later destinations hold: Output is 1
    // where InputB reads 0, and Delay is "0.5" where the other gate has "0". Only then can a copy
    // be seen.
    component(gate2)->setStaticSignalValue(13, 1);  // Output
    component(gate1)->setPropertyValue(2, "0.5");      // Delay
    auto* commands = vtl::CommandManager::inst();
    // Taken after all components have been created, so that confirming the first dialog must bring
    // the index to exactly one more.
    const int steps = commands->index();

    // The connection dialog, from the editor's signals tab.
    ASSERT_TRUE(ClickText(QStringLiteral("Signals and Connections")));
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addConnectionButton")));
    ASSERT_NE(FindByObjectName(QStringLiteral("createConnectionPane")), nullptr);
    Settle(6);
    QQuickWindow* dialog = dialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Add I/O Connection: UserComponent_1"));
    // The component itself comes first, then its children in the order they were made.
    EXPECT_EQ(entries(QStringLiteral("sourceObjectBox")),
              (QStringList{"UserComponent_1", "LogicGate_1", "LogicGate_2", "PulseGenerator_1"}));
    ASSERT_TRUE(choose(QStringLiteral("sourceObjectBox"), QStringLiteral("PulseGenerator_1")));
    EXPECT_EQ(entries(QStringLiteral("sourceSignalBox")), QStringList{"Output"}) << "outputs of a child only";
    ASSERT_TRUE(choose(QStringLiteral("sourceObjectBox"), QStringLiteral("LogicGate_2")));
    EXPECT_EQ(entries(QStringLiteral("sourceSignalBox")), QStringList{"Output"});
    ASSERT_TRUE(choose(QStringLiteral("targetObjectBox"), QStringLiteral("LogicGate_1")));
    EXPECT_EQ(entries(QStringLiteral("targetSignalBox")), (QStringList{"InputA", "InputB"}))
        << "a sibling's inputs only";
    // Choosing another target object must refill the signal list, which showed the gate's inputs
    // until now.
    ASSERT_TRUE(choose(QStringLiteral("targetObjectBox"), QStringLiteral("PulseGenerator_1")));
    QStringList pulseInputs = entries(QStringLiteral("targetSignalBox"));
    // Sorted because only the names offered matter here, not their order.
    pulseInputs.sort();
    EXPECT_EQ(pulseInputs, (QStringList{"Active", "Reset"}));
    ASSERT_TRUE(choose(QStringLiteral("targetObjectBox"), QStringLiteral("LogicGate_1")));
    // InputB is the second entry, so the finished connection shows that the choice was used and
    // not simply the first in the list.
    ASSERT_TRUE(choose(QStringLiteral("targetSignalBox"), QStringLiteral("InputB")));
    Screenshot(QStringLiteral("smart_connection_dialog"), dialog);
    EXPECT_TRUE(korvelle::test::PaneAreaIsDark(dialog)) << "light labels on a white frame";
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->connections().size() == 1; }, 3000));
    // Signal 12 is InputB, the target chosen in the dialog.
    EXPECT_TRUE(user->connections().front()->matchDst(gate1, 12));
    EXPECT_EQ(component(gate1)->getSignal(12)->getDigitalValue(), 1) << "the source's value is copied";
    EXPECT_EQ(commands->index(), steps + 1);

    // The binding dialog, from the editor's properties tab.
    ASSERT_TRUE(ClickText(QStringLiteral("Properties and Bindings")));
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addBindingButton")));
    ASSERT_NE(FindByObjectName(QStringLiteral("createBindingPane")), nullptr);
    Settle(6);
    // The earlier pointer belongs to the connection dialog, so the window is looked up again. The
    // title check below tells whether it is the right one.
    dialog = dialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Add Binding: UserComponent_1"));
    ASSERT_TRUE(choose(QStringLiteral("sourceObjectBox"), QStringLiteral("LogicGate_1")));
    EXPECT_EQ(entries(QStringLiteral("sourcePropertyBox")), (QStringList{"Operator", "Delay"}));
    // The target list depends on the type of the source property. Operator is a String, and the
    // pulse generator has no property of that type to offer.
    ASSERT_TRUE(choose(QStringLiteral("sourcePropertyBox"), QStringLiteral("Operator")));
    ASSERT_TRUE(choose(QStringLiteral("targetObjectBox"), QStringLiteral("PulseGenerator_1")));
    EXPECT_TRUE(entries(QStringLiteral("targetPropertyBox")).isEmpty()) << "the pulse generator has no String";
    Screenshot(QStringLiteral("smart_binding_dialog_no_target"), dialog);
    // Only the source property changes, the target object stays. The same list goes from empty to
    // three entries, so it follows the source's type.
    ASSERT_TRUE(choose(QStringLiteral("sourcePropertyBox"), QStringLiteral("Delay")));
    QStringList doubles = entries(QStringLiteral("targetPropertyBox"));
    doubles.sort();
    EXPECT_EQ(doubles, (QStringList{"CurrentTime", "Interval", "StartTime"})) << "its Doubles, not its Bool";
    ASSERT_TRUE(choose(QStringLiteral("targetObjectBox"), QStringLiteral("LogicGate_2")));
    // Gate 2 has an Operator as well, but that is a String and Delay is a Double, so it is left
    // out.
    EXPECT_EQ(entries(QStringLiteral("targetPropertyBox")), QStringList{"Delay"}) << "only the same type";
    Screenshot(QStringLiteral("smart_binding_dialog"), dialog);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmBindingButton")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->bindings().size() == 1; }, 3000));
    // Property 2 is Delay: the "0.5" set on gate 1 has been copied to gate 2.
    EXPECT_EQ(component(gate2)->getProperty(2)->value(), "0.5");
    Settle(10);
    EXPECT_NE(korvelle::test::FindShown(QStringLiteral("LogicGate_2")), nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Signals and Connections")));
    Settle(6);
    EXPECT_NE(korvelle::test::FindShown(QStringLiteral("InputB")), nullptr);
    Screenshot(QStringLiteral("smart_wires_made"));

    // The connection row's "Property" edits it: the dialog comes preset.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("connectionRow")), Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Property")));
    ASSERT_NE(FindByObjectName(QStringLiteral("createConnectionPane")), nullptr);
    Settle(6);
    dialog = dialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Edit I/O Connection: UserComponent_1"));
    // All four lists must show the ends of the existing connection before anything is chosen.
    for (const auto& [box, text] : {std::pair{"sourceObjectBox", "LogicGate_2"}, std::pair{"sourceSignalBox", "Output"},
                                    std::pair{"targetObjectBox", "LogicGate_1"}, std::pair{"targetSignalBox", "InputB"}})
        EXPECT_EQ(FindByObjectName(QString::fromLatin1(box))->property("currentText").toString(),
                  QString::fromLatin1(text))
            << box;
    // InputB is already taken, but by the very connection being edited, so it must remain in the
    // list beside InputA.
    EXPECT_EQ(entries(QStringLiteral("targetSignalBox")), (QStringList{"InputA", "InputB"}))
        << "its own target stays offered";
    ASSERT_TRUE(choose(QStringLiteral("targetSignalBox"), QStringLiteral("InputA")));
    Screenshot(QStringLiteral("smart_connection_edit_dialog"), dialog);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    // The edit changes the existing connection in place: the same front entry now ends at signal
    // 11, InputA, and there is still only one.
    ASSERT_TRUE(QTest::qWaitFor([user, gate1] { return user->connections().front()->matchDst(gate1, 11); }, 3000));
    EXPECT_EQ(component(gate1)->getSignal(11)->getDigitalValue(), 1);
    // The key goes to the main window only once the dialog has gone.
    const QPointer<QQuickWindow> closing(dialog);
    // The QPointer turns null if the window is destroyed, so this accepts a dialog that has been
    // deleted as well as one that is only hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closing || !closing->isVisible(); }, 5000));
    undo();
    ASSERT_TRUE(QTest::qWaitFor([user, gate1] { return user->connections().front()->matchDst(gate1, 12); }, 3000));
    EXPECT_EQ(component(gate1)->getSignal(11)->getDigitalValue(), 0) << "the new destination's value comes back";

    // The binding row's "Property" opens its dialog preset the same way.
    ASSERT_TRUE(ClickText(QStringLiteral("Properties and Bindings")));
    Settle(4);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("bindingRow")), Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Property")));
    ASSERT_NE(FindByObjectName(QStringLiteral("createBindingPane")), nullptr);
    Settle(6);
    dialog = dialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Edit Binding: UserComponent_1"));
    for (const auto& [box, text] :
         {std::pair{"sourceObjectBox", "LogicGate_1"}, std::pair{"sourcePropertyBox", "Delay"},
          std::pair{"targetObjectBox", "LogicGate_2"}, std::pair{"targetPropertyBox", "Delay"}})
        EXPECT_EQ(FindByObjectName(QString::fromLatin1(box))->property("currentText").toString(),
                  QString::fromLatin1(text))
            << box;
    Screenshot(QStringLiteral("smart_binding_edit_dialog"), dialog);
    // Closed without confirming, so no undo step is added and the undos further down still meet
    // the steps they expect.
    QMetaObject::invokeMethod(dialog, "close");
    Settle(4);

    // A second connection fires after the first; "Move Up" puts it first,
    // and undo gives back the order, as it does after a deleted first row.
    ASSERT_TRUE(ClickText(QStringLiteral("Signals and Connections")));
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addConnectionButton")));
    Settle(6);
    ASSERT_TRUE(choose(QStringLiteral("sourceObjectBox"), QStringLiteral("PulseGenerator_1")));
    // No source signal has to be chosen, as the pulse generator offers only Output.
    ASSERT_TRUE(choose(QStringLiteral("targetObjectBox"), QStringLiteral("LogicGate_2")));
    ASSERT_TRUE(choose(QStringLiteral("targetSignalBox"), QStringLiteral("InputA")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->connections().size() == 2; }, 3000));
    // The order before any moving: the first entry is the wire into gate 1, the second the new
    // wire into gate 2. It is what both undos below are compared with.
    const std::vector<unsigned> fired = user->signalConnectionOrder();
    ASSERT_EQ(fired.size(), 2u);
    Settle(6);
    // A row has to be chosen before the button can act on it. With the first one chosen, it must
    // stay disabled.
    ASSERT_TRUE(ClickItem(shownRow(QStringLiteral("connectionRow"), 0)));
    Settle(2);
    EXPECT_FALSE(FindByObjectName(QStringLiteral("moveUpButton"))->isEnabled()) << "nothing fires before the first";
    ASSERT_TRUE(ClickItem(shownRow(QStringLiteral("connectionRow"), 1)));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("moveUpButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return user->signalConnectionOrder().front() == fired[1]; }, 3000));
    Settle(6);
    // The chosen row was 1 before the move and follows the connection to 0, so pressing the button
    // again would still mean the same connection.
    EXPECT_EQ(FindByObjectName(QStringLiteral("connectionsTable"))->property("currentRow").toInt(), 0)
        << "the moved row stays chosen";
    Screenshot(QStringLiteral("smart_connection_moved_up"));
    undo();
    EXPECT_EQ(user->signalConnectionOrder(), fired) << "undo gives back the firing order";
    ASSERT_TRUE(ClickItem(shownRow(QStringLiteral("connectionRow"), 0), Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->connections().size() == 1; }, 3000));
    // Undoes the delete. The order must equal the snapshot, so the connection has to return to the
    // front and not be appended.
    undo();
    EXPECT_EQ(user->signalConnectionOrder(), fired) << "the deleted first connection comes back first";
    // The delete is already undone, so this one reaches the creation of the second connection and
    // leaves one.
    undo();
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->connections().size() == 1; }, 3000));
    ASSERT_TRUE(ClickText(QStringLiteral("Properties and Bindings")));
    Settle(4);

    // Next on the stack is the creation of the binding, and its undo also gives gate 2 its old
    // Delay back.
    undo();
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->bindings().empty(); }, 3000));
    EXPECT_EQ(component(gate2)->getProperty(2)->value(), "0") << "the destination's value comes back";
    // The last step left is the creation of the first connection. With it goes the 1 that had been
    // copied into InputB of gate 1.
    undo();
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->connections().empty(); }, 3000));
    EXPECT_EQ(component(gate1)->getSignal(12)->getDigitalValue(), 0);
    Settle(10);
    Screenshot(QStringLiteral("smart_wires_undone"));
}

} // namespace wire_window_test
