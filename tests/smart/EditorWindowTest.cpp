// The component editor's tabs in the real main window: components added from
// the menu, cards on the design canvas dragged as single undo steps, the
// tables, the role object, and the station logic's saved states.
#include "support/MainWindowDriver.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/State.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::NewStation;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::smartcomp::Aggregation;

unsigned componentNamed(const std::string& name)
{
    for (const auto* component : vtl::smartcomp::GetAllSmartComponents())
        if (component->getName() == name)
            return component->getId();
    return 0;
}

void collectShown(QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == objectName)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collectShown(child, objectName, found);
}

// Every shown item of that name, popups included.
QList<QQuickItem*> shownNamed(const QString& objectName)
{
    QList<QQuickItem*> found;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        QQuickItem* root = quick->contentItem()->parentItem() ? quick->contentItem()->parentItem() : quick->contentItem();
        collectShown(root, objectName, found);
    }
    return found;
}

class EditorWindowTest : public ::testing::Test {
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
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    static bool addFromMenu(const QString& type)
    {
        if (!ClickWhenEnabled(QStringLiteral("addComponentButton")))
            return false;
        Settle(4);
        QQuickItem* entry = FindByObjectName(QStringLiteral("addComponent_") + type);
        const bool clicked = ClickItem(entry);
        Settle(6);
        return clicked;
    }

    static inline QQuickWindow* window = nullptr;
};

} // namespace

TEST_F(EditorWindowTest, ComponentsAreAddedPlacedDraggedWiredAndListed)
{
    static QTemporaryDir work;
    ASSERT_TRUE(NewStation(QStringLiteral("EditorCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createSmartComponent")));
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("UserComponent_1") != 0; }, 5000));
    const unsigned userId = componentNamed("UserComponent_1");
    auto* user = sdf::SdfManager::Get<Aggregation>(userId);
    ASSERT_NE(FindByObjectName(QStringLiteral("composePane")), nullptr) << "the editor opens";

    for (const char* type : {"PulseGenerator", "Counter", "LinearMover"})
        ASSERT_TRUE(addFromMenu(QString::fromLatin1(type))) << type;
    ASSERT_TRUE(QTest::qWaitFor([] { return componentNamed("LinearMover_1") != 0; }, 3000));
    const unsigned pulse = componentNamed("PulseGenerator_1");
    const unsigned counter = componentNamed("Counter_1");
    EXPECT_NE(pulse, 0u);
    EXPECT_NE(counter, 0u);
    Settle(6);
    EXPECT_EQ(shownNamed(QStringLiteral("childComponentRow")).size(), 3);
    // The menu now starts with the types just used.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addComponentButton")));
    Settle(6);
    EXPECT_GE(shownNamed(QStringLiteral("addComponent_LinearMover")).size(), 2) << "listed under Recently Used too";
    Screenshot(QStringLiteral("editor_add_menu"));
    QTest::keyClick(window, Qt::Key_Escape);
    Settle(4);
    Screenshot(QStringLiteral("editor_compose"));

    // Design: every card has a place, side by side.
    ASSERT_TRUE(ClickText(QStringLiteral("Design")));
    Settle(10);
    const QList<QQuickItem*> cards = shownNamed(QStringLiteral("componentCard"));
    ASSERT_EQ(cards.size(), 3);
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
    for (QQuickItem* card : cards)
        if (card->property("componentId").toUInt() == counter)
            counterCard = card;
    ASSERT_NE(counterCard, nullptr);
    QQuickItem* title = counterCard->findChild<QQuickItem*>(QStringLiteral("cardTitleBar"));
    ASSERT_NE(title, nullptr);
    const auto before = *user->getChildXY(counter);
    const int steps = commands->index();
    const QPoint from = title->mapToScene(QPointF(30, title->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(window, from + QPoint(6 * i, 16 * i), 10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(60, 160));
    Settle(6);
    EXPECT_EQ(commands->index(), steps + 1) << "one undo step";
    const auto after = *user->getChildXY(counter);
    EXPECT_GT(after.first, before.first + 30);
    EXPECT_GT(after.second, before.second + 100);
    EXPECT_EQ(counterCard->x(), after.first);

    // Wire the pulse's output to the counter's "Increase" with two clicks.
    auto rowWithText = [](const char* name, const char* text) -> QQuickItem* {
        for (QQuickItem* row : shownNamed(QString::fromLatin1(name)))
            if (row->property("text").toString() == QLatin1String(text))
                return row;
        return nullptr;
    };
    // The rows sit below the visible part of the canvas: scroll down first.
    FindByObjectName(QStringLiteral("designView"))->setProperty("contentY", 240);
    Settle(6);
    ASSERT_TRUE(ClickItem(rowWithText("cardOutputRow", "Output")));
    Settle(2);
    ASSERT_TRUE(ClickItem(rowWithText("cardInputRow", "Increase")));
    ASSERT_TRUE(QTest::qWaitFor([user] { return user->connections().size() == 1; }, 3000));
    Settle(10);
    Screenshot(QStringLiteral("editor_design"));

    // The tables.
    ASSERT_TRUE(ClickText(QStringLiteral("Signals and Connections")));
    Settle(8);
    EXPECT_EQ(shownNamed(QStringLiteral("connectionRow")).size(), 1);
    Screenshot(QStringLiteral("editor_signals"));
    ASSERT_TRUE(ClickText(QStringLiteral("Properties and Bindings")));
    Settle(8);
    Screenshot(QStringLiteral("editor_properties"));

    // A child as the role object shows as the role item; 0 clears it.
    ASSERT_TRUE(ClickText(QStringLiteral("Compose")));
    Settle(6);
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("setUserComponentRole"), {userId, counter});
    Settle(8);
    EXPECT_EQ(user->getRoleObject(), counter);
    EXPECT_NE(FindShown(QStringLiteral("Role: Counter_1")), nullptr);
    Screenshot(QStringLiteral("editor_role"));
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("setUserComponentRole"), {userId, 0u});
    Settle(6);
    EXPECT_EQ(user->getRoleObject(), 0u);

    // "Edit Parent" opens the parent's editor beside this one.
    auto* engine = qobject_cast<QQmlEngine*>(qApp->property("qmlengine").value<QObject*>());
    ASSERT_NE(engine, nullptr);
    auto* core = engine->rootContext()->contextProperty(QStringLiteral("vtlcore")).value<QObject*>();
    ASSERT_NE(core, nullptr);
    auto* editors = core->property("editors").value<QAbstractItemModel*>();
    ASSERT_NE(editors, nullptr);
    const int editorsBefore = editors->rowCount();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("editParentButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editors->rowCount() == editorsBefore + 1; }, 3000));
}

TEST_F(EditorWindowTest, TheStationLogicListsItsSavedStatesShowsAndDeletesThem)
{
    static QTemporaryDir work;
    ASSERT_TRUE(NewStation(QStringLiteral("StatesCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    const unsigned stateId = sdf::SdfManager::GenerateNextId();
    auto* state = vtl::simulation::State::Build(stateId, "<b>Start</b>", "before the run",
                                                vtl::simulation::StateOption());
    ASSERT_NE(state, nullptr);
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    // The station logic's editor, as the object tree opens it.
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, QStringLiteral("Station Logic")),
                              Q_ARG(QString, QStringLiteral("qrc:/smart/EditSmartComponentPane.qml")),
                              Q_ARG(QVariantMap, (QVariantMap{{"name", "Station Logic"}, {"componentId", logic}})));
    Settle(10);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&row] {
        const auto rows = shownNamed(QStringLiteral("stateRow"));
        row = rows.isEmpty() ? nullptr : rows.front();
        return row != nullptr;
    }, 5000));
    Screenshot(QStringLiteral("editor_states"));
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Details")));
    QQuickItem* details = FindByObjectName(QStringLiteral("stateDetailsText"));
    ASSERT_NE(details, nullptr);
    Settle(8);
    EXPECT_TRUE(details->property("text").toString().contains("&lt;b&gt;Start&lt;/b&gt;"));
    Screenshot(QStringLiteral("editor_state_details"), details->window());
    QMetaObject::invokeMethod(details->window(), "close");
    Settle(4);
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    EXPECT_TRUE(QTest::qWaitFor([stateId] { return !vtl::simulation::GetStates().contains(stateId); }, 3000));
}
