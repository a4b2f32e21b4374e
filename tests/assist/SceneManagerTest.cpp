#include "assist/SceneManager.h"
#include "Fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QWindow>

namespace {

using assist::test::WindowFixture;
using vtl::assist::SceneManager;

class SceneManagerTest : public WindowFixture {};

TEST_F(SceneManagerTest, ItemList_FollowsTheListingRulesRowByRow)
{
    ASSERT_TRUE(load("ItemList.qml"));
    ASSERT_TRUE(focus());
    ASSERT_EQ(SceneManager::inst()->currentWindow(), window.get());

    // One row per rule of ItemList.qml; rows that must not appear are left out.
    const QJsonArray expected{
        QJsonObject{{"Button", "okButton"}, {"name", "OK"}},         // label from the text
        QJsonObject{{"Button", "namedButton"}, {"name", "applyName"}}, // the object name wins over the text
        QJsonObject{{"IconButton", "iconButton"}},                    // never with a name
        // inThinItem, inFlatItem: inside an item 2 wide or 2 high
        QJsonObject{{"Button", "inNarrowItem"}, {"name", "Narrow"}}, // 2.5 is wide enough
        // inHiddenItem, inDisabledItem: inside a hidden or disabled container
        QJsonObject{{"PushButton", "innerPush"}, {"name", "Inner"}}, // inside a control without an id
        // wrappedButton: a component of another name
        QJsonObject{{"TTextInput", "nameInput"}},
        QJsonObject{{"TabButton", "tabButton"}, {"name", "Tab"}},
        // unlabelled: neither object name nor text
    };
    const QJsonArray items = SceneManager::inst()->dumpCurrentWindow();
    EXPECT_EQ(items, expected) << QJsonDocument(items).toJson(QJsonDocument::Compact).toStdString();
}

TEST_F(SceneManagerTest, CurrentWindow_IsTheLastQuickWindowThatHadTheFocus)
{
    ASSERT_TRUE(load("ItemList.qml"));
    ASSERT_TRUE(focus());

    QWindow plain;
    plain.resize(50, 50);
    plain.show();
    plain.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &plain; }, 2000));
    EXPECT_EQ(SceneManager::inst()->currentWindow(), window.get());
    EXPECT_FALSE(SceneManager::inst()->dumpCurrentWindow().isEmpty()) << "still lists the Qt Quick window";

    window.reset();
    EXPECT_EQ(SceneManager::inst()->currentWindow(), nullptr) << "a closed window is not kept";
    EXPECT_TRUE(SceneManager::inst()->dumpCurrentWindow().isEmpty());
}

TEST_F(SceneManagerTest, Finders_AskTheHookByQmlId)
{
    ASSERT_TRUE(load("ItemList.qml"));
    SceneManager* scene = SceneManager::inst();
    EXPECT_EQ(scene->findWindow("listWindow"), window.get());
    QQuickItem* ok = scene->findItem("okButton", QString());
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->property("text").toString(), "OK");
    EXPECT_EQ(scene->findItem("okButton", "Cancel"), nullptr);
    EXPECT_EQ(scene->findItem("noSuchId", QString()), nullptr);
    EXPECT_EQ(scene->findMenu("noSuchMenu"), nullptr);
}

} // namespace
