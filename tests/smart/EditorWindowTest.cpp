// The component editor's tabs in the real main window: components added from
// the menu, cards on the design canvas dragged as single undo steps, the
// tables, the role object, and the station logic's saved states.
#include "EditorWindowSupport.h"
#include "SmartSceneSupport.h"
#include "support/MainWindowDriver.h"
#include "support/MenuUnderDialog.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/State.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <string>

namespace {

// What Qt writes to standard error while a menu is built, passed on as well.
QStringList* gCaughtMessages = nullptr;
// The handler that was in place before catchMessage, as qInstallMessageHandler returned it. It is
// null until the first install.
QtMessageHandler gPassedOn = nullptr;

// Qt takes a bare function pointer here and hands it no data of the caller's, so the list to fill
// and the handler to pass on to reach it through the two globals above. Either may be null, and
// then that half is left out.
void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (gCaughtMessages)
        gCaughtMessages->append(message);
    if (gPassedOn)
        gPassedOn(type, context, message);
}

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using smartaddontest::addFromMenu;
using smartaddontest::childRow;
using smartaddontest::componentNamed;
using smartaddontest::shownNamed;
using smartaddontest::shownRow;
using vtl::smartcomp::Aggregation;

// Whether some pixel within 3 of the wire's first segment's middle, in the
// window's picture, is close to the colour.
bool wireDrawnIn(QQuickItem* canvas, const QVariantMap& wire, QColor colour)
{
    // The points are in the canvas's own coordinates. A wire with fewer than two of them has no
    // segment to look at and counts as not drawn.
    const QVariantList points = wire.value("points").toList();
    if (points.size() < 2)
        return false;
    const QPointF middle = (points[0].toPointF() + points[1].toPointF()) / 2;
    const QImage picture = canvas->window()->grabWindow();
    // grabWindow gives a picture in device pixels, while mapToScene answers in logical ones, so
    // the point is scaled before it is looked up. With a ratio of 2, a middle at scene (130, 40)
    // is read at pixel (260, 80).
    const qreal ratio = canvas->window()->devicePixelRatio();
    const QPoint at = (canvas->mapToScene(middle) * ratio).toPoint();
    // Looks at a square of 7 by 7 pixels, so that rounding the middle to a whole pixel or a thin,
    // smoothed line does not miss the wire.
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) {
            const QPoint p = at + QPoint(dx, dy);
            // Near the window's edge part of the square lies outside the picture, where there is
            // no pixel to read.
            if (!picture.rect().contains(p))
                continue;
            const QColor c = picture.pixelColor(p);
            // Every channel has to be less than 40 away, which allows for smoothing. For the
            // orange (239, 126, 24), a pixel (210, 140, 50) passes with distances 29, 14 and 26.
            // The blue (13, 141, 223) is 226 away in red alone, so the two wire colours cannot be
            // taken for each other.
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

// One main window serves all tests of the suite, while googletest makes a new fixture object for
// each of them. What a test leaves open in the window would therefore reach the next one, which is
// why TearDown resets it instead of closing it.
class EditorWindowTest : public ::testing::Test {
protected:
    // Runs once, before the first test. The plugin paths are macros that the build has to define.
    // The window stays null when there is no display to open it on, and each test then skips
    // itself.
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE),
                                                 QStringLiteral(SIMULATION_PLUGIN_FILE)});
    }
    void SetUp() override
    {
        // A skip in SetUp keeps the test's body from running, but googletest still calls TearDown,
        // so the same null check is needed there.
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    // The next test starts its station in the window as it first showed:
    // the editors and panes this one opened and its station closed unsaved.
    void TearDown() override
    {
        if (!window)
            return;
        // The order matters: the reset comes first, so warnings raised while the panes close are
        // dropped with the test's own and do not count against the next one. The developer lines
        // are read last, so those written during the reset still fail this test.
        EXPECT_TRUE(korvelle::test::ResetWindow());
        // A test that checks for warnings hears those of its own panes only.
        korvelle::test::TakeQmlWarnings();
        // Developer lines of the panes ("qrc:/..."), none along a user's road.
        EXPECT_EQ(qrcLines.take().join(QLatin1Char('\n')).toStdString(), "");
    }
    // A plain member, so it is made anew for each test together with the fixture object.
    korvelle::test::QrcLines qrcLines;
    // Takes the user's way, Ctrl+Z in the main window, and not the command manager's own call. The
    // window is activated again first because a dialog used just before may have been the active
    // one. The settling at the end lets the panes follow before the caller reads them.
    static void undo()
    {
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        Settle(6);
    }

    // Static because SetUpTestSuite fills it before any fixture object exists. This is also why
    // the lambdas that wait on it need no capture.
    static inline QQuickWindow* window = nullptr;
};

} // namespace

// One long walk in which each stage builds on the one before: the three components, the dragged
// card, the property with id 11, the two signals, then one wire and one binding, which the tables
// and menus further down expect by count and by row. Moving or adding a step changes those
// numbers. ASSERT is used where later lines would otherwise work on a null item or a missing
// object.
TEST_F(EditorWindowTest, ComponentsAreAddedPlacedDraggedWiredAndListed)
{
    // Static, so the folder lasts until the program ends. TearDown closes the station after this
    // body has returned, and a plain local would have removed the folder by then.
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("EditorCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createSmartComponent")));
    // componentNamed answers 0 for a name it does not find, so the id is only read once this wait
    // has succeeded.
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("UserComponent_1") != 0; }, 5000));
    const unsigned userId = componentNamed("UserComponent_1");
    auto* user = sdf::SdfManager::Get<Aggregation>(userId);
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editorTabs")) != nullptr; }, 5000))
        << "the editor opens";
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("composeTab")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("composePane")) != nullptr; }, 3000));

    for (const char* type : {"PulseGenerator", "Counter", "LinearMover"})
        ASSERT_TRUE(addFromMenu(QString::fromLatin1(type))) << type;
    // addFromMenu only tells that the entry was clicked, not that a component came of it. The wait
    // is for the last of the three, and the ids of the other two are checked right after.
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("LinearMover_1") != 0; }, 3000));
    const unsigned pulse = componentNamed("PulseGenerator_1");
    const unsigned counter = componentNamed("Counter_1");
    EXPECT_NE(pulse, 0u);
    EXPECT_NE(counter, 0u);
    Settle(6);
    EXPECT_EQ(shownNamed(QStringLiteral("childComponentRow")).size(), 3);
    // The menu now starts with the types just used; building it leaves no
    // developer text on standard error.
    QStringList messages;
    // The list is a local of this test, so the handler must be taken out and the pointer cleared
    // before anything can return. That is why the click's result is kept in a variable and
    // asserted only after both are put back: a failing ASSERT in between would leave the global
    // pointing at a list that is gone.
    gCaughtMessages = &messages;
    gPassedOn = qInstallMessageHandler(catchMessage);
    const bool opened = ClickWhenEnabled(QStringLiteral("addComponentButton"));
    Settle(6);
    qInstallMessageHandler(gPassedOn);
    gCaughtMessages = nullptr;
    ASSERT_TRUE(opened);
    EXPECT_FALSE(messages.join('\n').contains(QStringLiteral("not placed in the graphics scene")))
        << messages.join('\n').toStdString();
    // An entry's object name is made from its type alone, so the one under Recently Used and the
    // one in its usual place share it. Two shown items mean that both are there.
    EXPECT_GE(shownNamed(QStringLiteral("addComponent_LinearMover")).size(), 2) << "listed under Recently Used too";
    Screenshot(QStringLiteral("editor_add_menu"));
    // Closes the menu, which would otherwise lie over the rows clicked next.
    QTest::keyClick(window, Qt::Key_Escape);
    Settle(4);

    // A name with markup shows literally in the detail frame and the tooltip.
    const unsigned mover = componentNamed("LinearMover_1");
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("renameTreeItem"),
                                             {mover, 4, QStringLiteral("<b>x</b>")});
    // The lookup compares the stored name, so this also shows that the markup is kept as typed.
    // Only the texts made for display are escaped.
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("<b>x</b>") != 0; }, 3000));
    Settle(6);
    QQuickItem* moverRow = childRow(QStringLiteral("<b>x</b>"));
    ASSERT_NE(moverRow, nullptr) << "the list follows the rename";
    ASSERT_TRUE(ClickItem(moverRow));
    Settle(4);
    Screenshot(QStringLiteral("editor_compose_detail"));
    ASSERT_NE(vtl::gui::TreeSelectionModel::Get(), nullptr);
    EXPECT_EQ(vtl::gui::TreeSelectionModel::Get()->getSelectedId(), mover) << "the row's object is picked in the tree";
    QQuickItem* detail = FindByObjectName(QStringLiteral("childDetailText"));
    ASSERT_NE(detail, nullptr);
    const QString detailText = detail->property("text").toString();
    // Both checks are needed: the first shows that the escaped name is in the text at all, the
    // second that no unescaped copy stands beside it.
    EXPECT_TRUE(detailText.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;"))) << detailText.toStdString();
    EXPECT_FALSE(detailText.contains(QStringLiteral("<b>x</b>")));
    EXPECT_TRUE(detailText.contains(QStringLiteral("Speed (Double)"))) << "the type's properties are described";
    // Goes one pixel beside the centre, because the click may have left the pointer on the centre
    // itself, and a move to the same place need not count as one.
    QTest::mouseMove(window, korvelle::test::Centre(moverRow) + QPoint(1, 0));
    QQuickItem* tip = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&tip] {
        const auto tips = shownNamed(QStringLiteral("childToolTipText"));
        tip = tips.isEmpty() ? nullptr : tips.front();
        return tip != nullptr;
    }, 3000));
    // The wait above is an EXPECT and lets the test go on after a failure, so the tip may still be
    // null here.
    if (tip) {
        EXPECT_TRUE(tip->property("text").toString().contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
        EXPECT_FALSE(tip->property("text").toString().contains(QStringLiteral("<b>x</b>")));
    }
    Settle(4);
    Screenshot(QStringLiteral("editor_compose"));
    // Takes the pointer off the row, so that the tooltip does not stay over what is clicked next.
    QTest::mouseMove(window, QPoint(5, 5));

    // Design: every card has a place, side by side.
    ASSERT_TRUE(ClickText(QStringLiteral("Design")));
    Settle(10);
    const QList<QQuickItem*> cards = shownNamed(QStringLiteral("componentCard"));
    ASSERT_EQ(cards.size(), 3);
    // Both cards must have a stored place in the same line, at y 100, and not left of x 100. The
    // check after the loop asks for different x values, so cards stacked on one spot fail.
    for (unsigned id : {pulse, counter}) {
        const auto xy = user->getChildXY(id);
        ASSERT_TRUE(xy.has_value());
        EXPECT_EQ(xy->second, 100);
        EXPECT_GE(xy->first, 100);
    }
    EXPECT_NE(user->getChildXY(pulse)->first, user->getChildXY(counter)->first);

    // Drag the counter's card by its title bar: one undo step.
    auto* commands = vtl::CommandManager::inst();
    QQuickItem* counterCard = nullptr;
    // The card is picked by its component's id, since the order in which shown items are found
    // says nothing about which component they stand for.
    for (QQuickItem* card : cards)
        if (card->property("componentId").toUInt() == counter)
            counterCard = card;
    ASSERT_NE(counterCard, nullptr);
    QQuickItem* title = counterCard->findChild<QQuickItem*>(QStringLiteral("cardTitleBar"));
    ASSERT_NE(title, nullptr);
    // Both values are copies taken before the press, so the later reads can be compared with the
    // state before the drag.
    const auto before = *user->getChildXY(counter);
    const int steps = commands->index();
    const QPoint from = title->mapToScene(QPointF(30, title->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Ten moves of (6, 16) each bring the pointer to (60, 160), where the button is released.
    // Moving in steps is the point: a drag that stored every move would add up to ten commands,
    // and the index below may only grow by one.
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(window, from + QPoint(6 * i, 16 * i), 10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(60, 160));
    Settle(6);
    EXPECT_EQ(commands->index(), steps + 1) << "one undo step";
    const auto after = *user->getChildXY(counter);
    // The limits lie below the 60 and 160 the pointer travelled, so the card need not follow it
    // pixel for pixel. A card that started at (300, 100) has to end beyond x 330 and y 200.
    EXPECT_GT(after.first, before.first + 30);
    EXPECT_GT(after.second, before.second + 100);
    // The item's own position has to equal the stored one, so the view is shown to agree with the
    // data and not just to have moved.
    EXPECT_EQ(counterCard->x(), after.first);
    undo();
    EXPECT_EQ(*user->getChildXY(counter), before) << "undo puts the card back";
    EXPECT_EQ(counterCard->y(), before.second);
    // The redo goes through the command manager directly, as only the undo has a key helper here.
    // The test goes on with the card at its dragged place.
    commands->redo();
    Settle(6);
    EXPECT_EQ(counterCard->y(), after.second);

    // The component's own property, made from the "Property" column's add
    // button, and its own input signals, from the "Input" column's.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("propertyColumnAddButton")));
    Settle(6);
    // A dialog's pane may still be loading under load.
    const auto waitFound = [](const char* name) {
        // The item is assigned inside the condition, so what is returned is the one the successful
        // look found. After five seconds without it the answer is null, which the callers assert
        // on.
        QQuickItem* found = nullptr;
        return QTest::qWaitFor([&] { return (found = FindByObjectName(QString::fromLatin1(name))) != nullptr; }, 5000)
                   ? found
                   : nullptr;
    };
    ASSERT_NE(waitFound("addPropertyPane"), nullptr);
    QQuickItem* nameField = waitFound("propertyNameField");
    ASSERT_NE(nameField, nullptr);
    ASSERT_TRUE(smartaddontest::typeInto(QStringLiteral("propertyNameField"), QStringLiteral("Rate")));
    QQuickItem* typeBox = waitFound("propertyTypeBox");
    ASSERT_TRUE(ClickItem(typeBox));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Double")));
    Settle(4);
    Screenshot(QStringLiteral("editor_add_property"), nameField->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmPropertyButton")));
    // The new property is expected under id 11. The binding made further down is checked against
    // the same id.
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->getProperty(11) != nullptr; }, 3000));
    EXPECT_EQ(user->getProperty(11)->getName(), "Rate");
    EXPECT_EQ(user->getProperty(11)->type(), "Double");
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("inputColumnAddButton")));
    Settle(6);
    QQuickItem* baseName = waitFound("signalBaseNameField");
    ASSERT_NE(baseName, nullptr);
    ASSERT_TRUE(smartaddontest::typeInto(QStringLiteral("signalBaseNameField"), QStringLiteral("Start")));
    QQuickItem* number = waitFound("signalNumberBox");
    ASSERT_NE(number, nullptr);
    // Sets the box's value directly instead of typing it. Two signals are to come from the one
    // base name, and the first of them is looked up later as "Start0".
    number->setProperty("value", 2);
    Screenshot(QStringLiteral("editor_add_signals"), baseName->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmSignalButton")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->getSignals().size() == 2; }, 3000));
    Settle(6);

    // Wire the pulse's output to the counter's "Increase" with two clicks.
    auto rowWithText = [](const char* name, const char* text) -> QQuickItem* {
        // The text has to match in full and the first match wins, whichever card it sits on. That
        // the wire really joins the intended cards is confirmed later by the title of its menu,
        // which names both ends.
        for (QQuickItem* row : shownNamed(QString::fromLatin1(name)))
            if (row->property("text").toString() == QLatin1String(text))
                return row;
        return nullptr;
    };
    // The rows sit below the visible part of the canvas: scroll down first.
    FindByObjectName(QStringLiteral("designView"))->setProperty("contentY", 240);
    Settle(6);
    // The first click picks the wire's start and the second its end, so the output has to come
    // before the input.
    ASSERT_TRUE(ClickItem(rowWithText("cardOutputRow", "Output")));
    Settle(2);
    ASSERT_TRUE(ClickItem(rowWithText("cardInputRow", "Increase")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->connections().size() == 1; }, 3000));
    Settle(6);

    // Bind the pulse's interval to the component's own "Rate".
    QQuickItem* interval = nullptr;
    // A row scrolled out of view still counts as shown, so it can be found before scrolling back;
    // only the click needs it inside the view. The text is matched by its beginning because the
    // property's value follows the name.
    for (QQuickItem* row : shownNamed(QStringLiteral("cardPropertyRow")))
        if (row->property("text").toString().startsWith(QLatin1String("Interval")))
            interval = row;
    FindByObjectName(QStringLiteral("designView"))->setProperty("contentY", 0);
    Settle(6);
    ASSERT_TRUE(ClickItem(interval));
    Settle(2);
    QQuickItem* rate = FindShown(QStringLiteral("Rate"));
    ASSERT_TRUE(ClickItem(rate));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->bindings().size() == 1; }, 3000));
    // The interval was clicked first, yet "Rate" has to be the binding's destination: the
    // direction follows from what the two properties are, not from the order of the clicks.
    EXPECT_TRUE(user->bindings().front()->matchDst(userId, 11));
    // Moves the pointer away and lets the canvas settle, so that no hover effect is in the picture
    // examined below.
    QTest::mouseMove(window, QPoint(5, 5));
    Settle(10);

    // Signal rows carry their value's mark: the pulse's "Active" starts high.
    int high = 0;
    // Counts the marks whose picture is the one for value 1. At least one is asked for, not
    // exactly one, since signals of other cards may be high as well.
    for (QQuickItem* mark : shownNamed(QStringLiteral("signalValueMark")))
        high += mark->property("source").toString().endsWith(QLatin1String("signal_value_1.svg")) ? 1 : 0;
    EXPECT_GE(high, 1);

    // Connections orange, bindings blue, as drawn.
    QQuickItem* wireCanvas = FindByObjectName(QStringLiteral("wireCanvas"));
    ASSERT_NE(wireCanvas, nullptr);
    // The canvas reports what it has drawn as a list of maps, the connection before the binding.
    // The index in this list is also what selectedWire holds further down.
    const QVariantList drawn = wireCanvas->property("drawn").toList();
    ASSERT_EQ(drawn.size(), 2);
    const QVariantMap signalWire = drawn[0].toMap(), bindingWire = drawn[1].toMap();
    EXPECT_FALSE(signalWire.value("binding").toBool());
    EXPECT_EQ(signalWire.value("color").toString().toLower(), "#ef7e18");
    EXPECT_TRUE(bindingWire.value("binding").toBool());
    EXPECT_EQ(bindingWire.value("color").toString().toLower(), "#0d8ddf");
    // The checks above read the colour the canvas reports; these two look at the window's pixels,
    // so a wire that is listed but not painted fails too.
    EXPECT_TRUE(wireDrawnIn(wireCanvas, signalWire, QColor(0xEF, 0x7E, 0x18))) << "the connection is orange";
    EXPECT_TRUE(wireDrawnIn(wireCanvas, bindingWire, QColor(0x0D, 0x8D, 0xDF))) << "the binding is blue";
    // A right click on the connection's line selects it and opens its menu,
    // titled with its two ends.
    {
        const QVariantList points = signalWire.value("points").toList();
        // Near its start, clear of the binding's line, which crosses it further on.
        const QPointF near = points[0].toPointF() + (points[1].toPointF() - points[0].toPointF()) * 0.2;
        QTest::mouseClick(window, Qt::RightButton, {}, wireCanvas->mapToScene(near).toPoint());
        Settle(6);
        QQuickItem* title = nullptr;
        // Polls until the title shows, and sets the pointer again on each look, so it never keeps
        // an item from an earlier one.
        EXPECT_TRUE(QTest::qWaitFor([&title] {
            const auto found = shownNamed(QStringLiteral("wireMenuTitle"));
            title = found.isEmpty() ? nullptr : found.front();
            return title != nullptr;
        }, 3000));
        if (title)
            EXPECT_EQ(title->property("text").toString().toStdString(), "PulseGenerator_1.Output -> Counter_1.Increase");
        // 0 is the connection's index in the drawn list, and -1, checked below, means that no wire
        // is selected.
        EXPECT_EQ(FindByObjectName(QStringLiteral("designPane"))->property("selectedWire").toInt(), 0);
        Screenshot(QStringLiteral("editor_wire_menu"));
        // A press on the empty canvas closes the menu, the next one lets go
        // of the wire.
        // Just left of the leftmost card: clear of cards, side columns and
        // wires whatever width the panes beside the editor leave it.
        QQuickItem* leftmost = nullptr;
        for (QQuickItem* card : shownNamed(QStringLiteral("componentCard")))
            if (!leftmost || card->mapToScene({}).x() < leftmost->mapToScene({}).x())
                leftmost = card;
        ASSERT_NE(leftmost, nullptr);
        // The point is given in the card's own coordinates, so x -30 lies 30 to the left of its
        // edge, at half its height.
        const QPoint empty = leftmost->mapToScene(QPointF(-30, leftmost->height() / 2)).toPoint();
        // The menu takes this first press for itself, so the wire stays selected until the second
        // one. With a single click the check for -1 would come too early.
        QTest::mouseClick(window, Qt::LeftButton, {}, empty);
        Settle(4);
        EXPECT_TRUE(shownNamed(QStringLiteral("wireMenuTitle")).isEmpty());
        QTest::mouseClick(window, Qt::LeftButton, {}, empty);
        Settle(4);
        EXPECT_EQ(FindByObjectName(QStringLiteral("designPane"))->property("selectedWire").toInt(), -1);
    }

    // Scrolled so that both wires show whole.
    FindByObjectName(QStringLiteral("designView"))->setProperty("contentY", 180);
    Settle(8);
    Screenshot(QStringLiteral("editor_design"));

    // The tables.
    ASSERT_TRUE(ClickText(QStringLiteral("Signals and Connections")));
    Settle(8);
    // Rows count from 0, so row 1 is the second signal; if it shows, the table has laid out more
    // than its first row.
    EXPECT_NE(shownRow(QStringLiteral("signalRow"), 1), nullptr) << "both signal rows show";
    EXPECT_NE(shownRow(QStringLiteral("connectionRow"), 0), nullptr);
    // The model is read from the table's own property, so the test sees the rows the view is given
    // and not a model made separately.
    auto* signalTable = FindByObjectName(QStringLiteral("signalsTable"))->property("model").value<QAbstractItemModel*>();
    ASSERT_NE(signalTable, nullptr);
    ASSERT_EQ(signalTable->rowCount(), 2);
    EXPECT_LT(signalTable->index(0, 0).data().toString(), signalTable->index(1, 0).data().toString())
        << "signals in id order";
    EXPECT_EQ(signalTable->index(0, 1).data().toString(), "Input");
    auto* connectionTable =
        FindByObjectName(QStringLiteral("connectionsTable"))->property("model").value<QAbstractItemModel*>();
    ASSERT_NE(connectionTable, nullptr);
    ASSERT_EQ(connectionTable->rowCount(), 1);
    // Column 0 names the component the wire starts at and column 3 the signal it ends in, so the
    // two checks cover both ends of the row.
    EXPECT_EQ(connectionTable->index(0, 0).data().toString(), "PulseGenerator_1");
    EXPECT_EQ(connectionTable->index(0, 3).data().toString(), "Increase");
    Screenshot(QStringLiteral("editor_signals"));
    // The table's header decides its columns: a drag on an edge widens one;
    // a click below the rows leaves no row current.
    QQuickItem* signalsView = FindByObjectName(QStringLiteral("signalsTableView"));
    EXPECT_TRUE(korvelle::test::HeaderDragWidensColumn(FindByObjectName(QStringLiteral("signalsTableHeader")),
                                                       signalsView, 0, 40));
    // Makes row 1 current first, so that the -1 after the next click is a real change and not just
    // the state the table began in.
    ASSERT_TRUE(ClickItem(shownRow(QStringLiteral("signalRow"), 1)));
    EXPECT_EQ(FindByObjectName(QStringLiteral("signalsTable"))->property("currentRow").toInt(), 1);
    ASSERT_NE(signalsView, nullptr);
    // Clicks in the middle, 4 above the view's lower edge. With only two rows in the table, that
    // spot lies below the last one.
    QTest::mouseClick(signalsView->window(), Qt::LeftButton, {},
                      signalsView->mapToScene(QPointF(signalsView->width() / 2, signalsView->height() - 4)).toPoint());
    EXPECT_EQ(FindByObjectName(QStringLiteral("signalsTable"))->property("currentRow").toInt(), -1);
    // No row's menu stays open over an action pane that comes forward.
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(shownRow(QStringLiteral("signalRow"), 0),
                                                                       QStringLiteral("Property")))
        << "signal row";
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(shownRow(QStringLiteral("connectionRow"), 0),
                                                                       QStringLiteral("Property")))
        << "connection row";
    ASSERT_TRUE(ClickText(QStringLiteral("Properties and Bindings")));
    Settle(8);
    EXPECT_NE(shownRow(QStringLiteral("bindingRow"), 0), nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Rate")), nullptr) << "the dynamic property is listed";
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(shownRow(QStringLiteral("propertyRow"), 0),
                                                                       QStringLiteral("Edit Property")));
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(shownRow(QStringLiteral("bindingRow"), 0),
                                                                       QStringLiteral("Property")))
        << "binding row";
    auto* bindingTable = FindByObjectName(QStringLiteral("bindingsTable"))->property("model").value<QAbstractItemModel*>();
    ASSERT_NE(bindingTable, nullptr);
    ASSERT_EQ(bindingTable->rowCount(), 1);
    // Column 1 holds the source's property and column 3 the target's, the same direction that
    // matchDst confirmed above.
    EXPECT_EQ(bindingTable->index(0, 1).data().toString(), "Interval");
    EXPECT_EQ(bindingTable->index(0, 3).data().toString(), "Rate");
    Screenshot(QStringLiteral("editor_properties"));

    // A card's "Edit Properties" opens the value editors of its component.
    ASSERT_TRUE(ClickText(QStringLiteral("Design")));
    Settle(6);
    FindByObjectName(QStringLiteral("designView"))->setProperty("contentY", 0);
    Settle(6);
    // The card is looked up again because the Design tab was left in between, and items found
    // before that may no longer exist.
    QQuickItem* pulseTitle = nullptr;
    for (QQuickItem* card : shownNamed(QStringLiteral("componentCard")))
        if (card->property("componentId").toUInt() == pulse)
            pulseTitle = card->findChild<QQuickItem*>(QStringLiteral("cardTitleBar"));
    // The card's row of a property, as it reads now.
    const auto cardRowText = [&](const char* property) {
        // Goes through the children of the title bar's parent, so only rows of this one card are
        // considered, even if another card has a property of the same name. The text is read anew
        // on each call, and an empty string means that no such row shows.
        for (QQuickItem* row : pulseTitle->parentItem()->childItems())
            if (row->objectName() == QLatin1String("cardPropertyRow") && row->isVisible()
                && row->property("text").toString().startsWith(QLatin1String(property)))
                return row->property("text").toString();
        return QString();
    };
    const QString intervalBefore = cardRowText("Interval");
    ASSERT_FALSE(intervalBefore.isEmpty());
    // The old text must not contain "0.5" already, or the wait after applying would succeed
    // without any change on the card.
    EXPECT_FALSE(intervalBefore.contains(QStringLiteral("0.5"))) << intervalBefore.toStdString();
    ASSERT_TRUE(ClickItem(pulseTitle, Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Edit Properties")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editPropertyPane")) != nullptr; }, 3000));
    Settle(8);
    QQuickItem* editPane = FindByObjectName(QStringLiteral("editPropertyPane"));
    EXPECT_EQ(editPane->window()->property("title").toString(), QStringLiteral("Edit SmartComponent: PulseGenerator_1"));
    QQuickItem* intervalField = nullptr;
    QStringList edited;
    // Each row carries its property as a map. The names are collected so that a wrong count prints
    // which properties were shown, and the field wanted is searched inside the row named
    // "Interval" only.
    for (QQuickItem* row : shownNamed(QStringLiteral("propertyEditorRow"))) {
        const QVariantMap data = row->property("row").toMap();
        edited << data.value("name").toString();
        if (data.value("name") == "Interval")
            intervalField = row->findChild<QQuickItem*>(QStringLiteral("propertyValueField"));
    }
    EXPECT_EQ(edited.size(), 4) << edited.join(',').toStdString();
    ASSERT_NE(intervalField, nullptr);
    // The value fields of all rows share one object name, and typeInto finds its field by that
    // name. Giving this one a name of its own makes sure that the text lands in it and not in the
    // first field found.
    intervalField->setObjectName(QStringLiteral("intervalField"));
    ASSERT_TRUE(smartaddontest::typeInto(QStringLiteral("intervalField"), QStringLiteral("0.5")));
    Settle(4);
    Screenshot(QStringLiteral("editor_edit_properties"), editPane->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("applyPropertiesButton")));
    auto* pulseComponent = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(pulse);
    // The value is compared as text, so it has to be stored as "0.5" exactly. Property 2 of the
    // pulse is its interval. The message after the macro is only evaluated on failure, and then
    // shows the value held at that moment.
    ASSERT_TRUE(QTest::qWaitFor([pulseComponent] { return pulseComponent->getProperty(2)->value() == "0.5"; }, 3000))
        << pulseComponent->getProperty(2)->value();
    // The card behind the pane shows the new value, as the pane does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardRowText("Interval").contains(QStringLiteral("0.5")); }, 3000))
        << cardRowText("Interval").toStdString() << ", was " << intervalBefore.toStdString();
    Screenshot(QStringLiteral("editor_card_follows_value"));

    // An own signal's "Modify" opens its editor: renamed there.
    QQuickItem* start0 = FindShown(QStringLiteral("Start0"));
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(start0, QStringLiteral("Modify")));
    // The helper before this closed the menu it had opened, so it is opened once more for the
    // click on "Modify".
    ASSERT_TRUE(ClickItem(start0, Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Modify")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editSignalPane")) != nullptr; }, 3000));
    Settle(6);
    // The editor has to start from the signal's present name.
    EXPECT_EQ(FindByObjectName(QStringLiteral("signalNameField"))->property("text").toString(), "Start0");
    ASSERT_TRUE(smartaddontest::typeInto(QStringLiteral("signalNameField"), QStringLiteral("Go")));
    Screenshot(QStringLiteral("editor_edit_signal"), FindByObjectName(QStringLiteral("editSignalPane"))->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmSignalButton")));
    const auto renamed = [user] {
        // Searches by name, so the signal's id need not be known. The full match also rejects a
        // field that kept its old text: "Start0Go" would not do.
        for (const auto& [id, signal] : user->getSignals())
            if (signal->getName() == "Go")
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(renamed, 3000));
    // The component had its new name before this point; here the column is given time to follow
    // it.
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Go")) != nullptr; }, 3000))
        << "the column shows the new name";

    // A child as the role object shows as the role item; 0 clears it.
    ASSERT_TRUE(ClickText(QStringLiteral("Compose")));
    Settle(6);
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(childRow(QStringLiteral("Counter_1")),
                                                                       QStringLiteral("Set as Role")));
    ASSERT_TRUE(ClickItem(childRow(QStringLiteral("Counter_1")), Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("setAsRoleItem")));
    // The role is stored as the child's id, and 0 stands for none.
    ASSERT_TRUE(QTest::qWaitFor([user, counter] { return user->getRoleObject() == counter; }, 3000));
    Settle(8);
    EXPECT_NE(FindShown(QStringLiteral("Role: Counter_1")), nullptr);
    Screenshot(QStringLiteral("editor_role"));
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(FindByObjectName(QStringLiteral("roleItem")),
                                                                       QStringLiteral("Set as Role")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("roleItem")), Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("clearRoleItem")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->getRoleObject() == 0u; }, 3000));
    // Setting and clearing the role are two undo steps. The first undo takes back the clearing and
    // returns the counter; the second takes back the setting and leaves 0 again.
    undo();
    EXPECT_EQ(user->getRoleObject(), counter) << "undo gives the role back";
    undo();
    EXPECT_EQ(user->getRoleObject(), 0u);

    // "Edit Parent" opens the parent's editor beside this one.
    auto* engine = qobject_cast<QQmlEngine*>(qApp->property("qmlengine").value<QObject*>());
    ASSERT_NE(engine, nullptr);
    auto* core = engine->rootContext()->contextProperty(QStringLiteral("vtlcore")).value<QObject*>();
    ASSERT_NE(core, nullptr);
    auto* editors = core->property("editors").value<QAbstractItemModel*>();
    ASSERT_NE(editors, nullptr);
    // Counted just before the click, because the number of editors already open is not fixed. The
    // parent's editor has to add exactly one to it.
    const int editorsBefore = editors->rowCount();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("editParentButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editors->rowCount() == editorsBefore + 1; }, 3000));
}

// The first saved state's row in the station logic's editor, opened as the
// object tree opens it; null when the row does not show.
QQuickItem* stationLogicStateRow()
{
    // The station logic is a component with an id of its own, so it opens in the same pane as any
    // other, told apart by componentId.
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    // The method is called by name through Qt's meta-object system, which needs the argument types
    // exactly as declared. The extra parentheses around the map keep the preprocessor from
    // splitting it at its commas. The call's result is not looked at; whether the editor opened
    // shows in the wait for its row.
    QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, QStringLiteral("Station Logic")),
                              Q_ARG(QString, QStringLiteral("qrc:/smart/EditSmartComponentPane.qml")),
                              Q_ARG(QVariantMap, (QVariantMap{{"name", "Station Logic"}, {"componentId", logic}})));
    Settle(10);
    QQuickItem* row = nullptr;
    // Null when no row came in time; the callers assert on it.
    if (!QTest::qWaitFor([&row] {
            const auto rows = shownNamed(QStringLiteral("stateRow"));
            row = rows.isEmpty() ? nullptr : rows.front();
            return row != nullptr;
        }, 5000))
        return nullptr;
    return row;
}

// The state is built directly and not through the window, before the editor opens, so its row is
// there when the table is first filled. Its name holds markup, to check that the details show it
// literally.
TEST_F(EditorWindowTest, TheStationLogicListsItsSavedStatesShowsAndDeletesThem)
{
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("StatesCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    const unsigned stateId = sdf::SdfManager::GenerateNextId();
    auto* state = vtl::simulation::State::Build(stateId, "<b>Start</b>", "before the run",
                                                vtl::simulation::StateOption());
    ASSERT_NE(state, nullptr);
    QQuickItem* row = stationLogicStateRow();
    ASSERT_NE(row, nullptr);
    Screenshot(QStringLiteral("editor_states"));
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(row, QStringLiteral("Details")));
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Details")));
    QQuickItem* details = FindByObjectName(QStringLiteral("stateDetailsText"));
    ASSERT_NE(details, nullptr);
    Settle(8);
    // The name has to arrive escaped, so that "<b>" is read as text and does not turn the name
    // bold.
    EXPECT_TRUE(details->property("text").toString().contains("&lt;b&gt;Start&lt;/b&gt;"));
    Screenshot(QStringLiteral("editor_state_details"), details->window());
    // The details have a window of their own. It is closed before the row is clicked again, so
    // that it neither covers the row nor stays open after the test.
    QMetaObject::invokeMethod(details->window(), "close");
    Settle(4);
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    // The deletion is judged by the station's data, not by the table: the state's id has to be
    // gone from the list of states.
    EXPECT_TRUE(QTest::qWaitFor([stateId] { return !vtl::simulation::GetStates().contains(stateId); }, 3000));
}

// While a run moves or stands paused, the saved states are neither loaded
// nor deleted from their menu; once it has finished they are again.
TEST_F(EditorWindowTest, TheSavedStatesMenuFollowsTheRunsMotion)
{
    // The same state and the same row serve all three motion statuses, so the menu has to follow
    // the status as it changes and cannot rely on what held when the table was built.
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("BusyStatesCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    const unsigned stateId = sdf::SdfManager::GenerateNextId();
    ASSERT_NE(vtl::simulation::State::Build(stateId, "Start", "before the run", vtl::simulation::StateOption()),
              nullptr);
    QQuickItem* row = stationLogicStateRow();
    ASSERT_NE(row, nullptr);
    // The table was built while idle; the run starts afterwards.
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    ASSERT_NE(engine, nullptr);
    auto* simulation = engine->rootContext()->contextProperty(QStringLiteral("simulationControlModel")).value<QObject*>();
    ASSERT_NE(simulation, nullptr);
    for (const int busy : {1, 2}) { // in motion, paused
        // The status is written straight into the model, so no simulation has to run. For an
        // object's declared properties setProperty answers true, and for a name it does not know
        // false, so the assertion also catches a property that was renamed.
        ASSERT_TRUE(simulation->setProperty("motionStatus", busy));
        Settle(4);
        ASSERT_TRUE(ClickItem(row, Qt::RightButton));
        Settle(4);
        // Looked up again in each round, after the menu has opened, since the menu may make its
        // entries anew each time.
        QQuickItem* deleteItem = FindByObjectName(QStringLiteral("deleteStateItem"));
        ASSERT_NE(deleteItem, nullptr);
        EXPECT_FALSE(deleteItem->isEnabled()) << "motion status " << busy;
        (void)ClickText(QStringLiteral("Delete"));
        Settle(6);
        // What the click itself answered is ignored, as a disabled entry may be clicked or not
        // found. What counts is that the state is still there afterwards.
        EXPECT_TRUE(vtl::simulation::GetStates().contains(stateId)) << "motion status " << busy;
        // A disabled entry does not close the menu, so it is closed here before the next round
        // opens it again.
        QTest::keyClick(window, Qt::Key_Escape);
        Settle(4);
    }
    // Back to 0, no motion. The same entry on the same row now has to delete the state, which
    // shows that the two refusals came from the status alone.
    ASSERT_TRUE(simulation->setProperty("motionStatus", 0));
    Settle(4);
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    EXPECT_TRUE(QTest::qWaitFor([stateId] { return !vtl::simulation::GetStates().contains(stateId); }, 3000));
}

// Saved, closed and opened again, the station's logic opens from the
// Simulation tab with its tables laid out and not one developer line.
TEST_F(EditorWindowTest, TheStationLogicOpensAfterAReopenWithoutAWarning)
{
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("ReopenedCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("editStationLogic")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editorTabs")) != nullptr; }, 5000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("composeTab")));
    ASSERT_TRUE(addFromMenu(QStringLiteral("LogicGate")));
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("LogicGate_1") != 0; }, 3000));
    // A signal of the logic's own, so that its tables have rows to lay out.
    const QVariantMap signal{{"number", 1u},        {"startIndex", 0}, {"step", 1},
                             {"baseName", "Start"}, {"description", ""}, {"type", 2},
                             {"autoReset", false},  {"uiVisible", true}, {"value", 0}};
    // The map describes one signal built on the base name "Start", and the id after it says which
    // component receives it, here the station logic itself.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.addComponentSignal"),
                                             {signal, vtl::smartcomp::StationLogic::inst()->getId()});
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("saveStationButton")));
    Settle(4);
    // The path is taken while the station is still open, because opening it again below needs it.
    const QString file = QString::fromStdString(vtl::GetStationFile().string());
    // Closing without saving loses nothing, as the station was saved just before.
    ASSERT_TRUE(korvelle::test::CloseStationUnsaved());
    Settle(6);
    // Drops what was reported up to now, so that the two checks at the end speak only of opening
    // the station again and not of building it.
    qrcLines.take();
    korvelle::test::TakeQmlWarnings();

    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {file, false}), QVariant(true));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    Settle(10);
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("editStationLogic")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editorTabs")) != nullptr; }, 5000));
    Settle(10);
    // Tabs that do not exist in this editor are passed over. Each one found is opened in turn, so
    // that its table is really laid out and can report trouble. EXPECT keeps the walk going when
    // one click fails.
    for (const char* tab : {"composeTab", "propertiesTab", "signalsTab"})
        if (FindByObjectName(QString::fromLatin1(tab))) {
            EXPECT_TRUE(ClickItem(FindByObjectName(QString::fromLatin1(tab)))) << tab;
            Settle(6);
        }
    Screenshot(QStringLiteral("editor_station_logic_reopened"));
    // The lines are taken here already, while the reopened panes are still showing. TearDown looks
    // once more for any that come while they close.
    EXPECT_EQ(qrcLines.take().join(QLatin1Char('\n')).toStdString(), "");
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// Nothing is offered that cannot be made, and the editor, its add menu and
// the simulation setup that lists the components draw without one QML
// warning (missing pictures and script errors included) from the start on.
TEST_F(EditorWindowTest, TheAddMenuOffersOnlyWhatCanBeMadeAndNoPaneWarns)
{
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("OfferCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createSmartComponent")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editorTabs")) != nullptr; }, 5000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("composeTab")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("composePane")) != nullptr; }, 3000));
    // The components are added before the checks so that the simulation setup has something to
    // list, with pictures to load.
    for (const char* type : {"LogicGate", "LinearMover"})
        ASSERT_TRUE(addFromMenu(QString::fromLatin1(type))) << type;
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("LinearMover_1") != 0; }, 3000));

    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addComponentButton")));
    Settle(6);
    // The first look only makes sure that the menu is open. Without it, the checks after it could
    // not tell a missing entry from a menu that never opened.
    const QList<QQuickItem*> entries = shownNamed(QStringLiteral("addComponent_Attacher"));
    ASSERT_FALSE(entries.isEmpty()) << "the menu is open";
    EXPECT_FALSE(shownNamed(QStringLiteral("addComponent_SetParent")).isEmpty()) << "every type can be made";
    EXPECT_FALSE(shownNamed(QStringLiteral("addComponent_UserComponent")).isEmpty());
    Screenshot(QStringLiteral("editor_add_menu_offers"));
    QTest::keyClick(window, Qt::Key_Escape);
    Settle(4);

    // The simulation setup lists the components with their pictures.
    QObject* simulation = vtl::PluginManager::Spec(QStringLiteral("Simulation"))->plugin();
    // Called by name, as in the helper above. invokeMethod answers false when there is no such
    // method, and the assertion then stops the test before it waits for a pane that will not come.
    ASSERT_TRUE(QMetaObject::invokeMethod(simulation, "openSimulationSetupPane"));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("simulationSetupPane")) != nullptr; }, 5000));
    Settle(10);
    Screenshot(QStringLiteral("editor_simulation_setup"));

    // The list was last emptied when the test before this one ended, and nothing in this test
    // empties it earlier. A warning from any step since then, from making the station to showing
    // the setup, therefore fails here, with its text printed.
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}
