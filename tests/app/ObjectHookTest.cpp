#include "app/vantrel/ObjectHook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace {

class ObjectHookTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { hook = vtl::ObjectHook::inst(qGuiApp); }

    // Creates one instance of a QML component; every instance has its own
    // context, so the same id can be recorded several times.
    std::unique_ptr<QObject> create(const QByteArray& qml, const QVariantMap& properties = {})
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n" + qml, QUrl());
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    std::unique_ptr<QObject> button(const QString& text, const QString& objectName = {})
    {
        return create("Item { id: button; property string text }", {{"text", text}, {"objectName", objectName}});
    }

    // Recorded objects become findable once the event loop has run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    static vtl::ObjectHook* hook;
    QQmlEngine engine;
};

vtl::ObjectHook* ObjectHookTest::hook = nullptr;

TEST_F(ObjectHookTest, FindItem_NewestMatchWinsAndHiddenItemsNeverMatchByName)
{
    auto older = button("OK");
    auto newer = button("OK");
    settle();

    EXPECT_EQ(hook->findItem("button", ""), newer.get());
    EXPECT_EQ(hook->findItem("button", "OK"), newer.get());

    newer->setProperty("visible", false);
    EXPECT_EQ(hook->findItem("button", ""), newer.get()) << "without a name visibility does not matter";
    EXPECT_EQ(hook->findItem("button", "OK"), older.get());

    older->setProperty("visible", false);
    EXPECT_EQ(hook->findItem("button", "OK"), nullptr);
    EXPECT_EQ(hook->findItem("Button", ""), nullptr) << "ids compare case-sensitively";
}

TEST_F(ObjectHookTest, FindItem_MatchesTextThenObjectName)
{
    auto labelled = button("Apply", "applyButton");
    auto plain = create("Item { id: panel; objectName: \"toolPanel\" }");
    settle();

    EXPECT_EQ(hook->findItem("button", "Apply"), labelled.get());
    EXPECT_EQ(hook->findItem("button", "applyButton"), labelled.get())
        << "the object name counts when the text differs";
    EXPECT_EQ(hook->findItem("button", "Cancel"), nullptr);
    EXPECT_EQ(hook->findItem("panel", "toolPanel"), plain.get()) << "an item without text matches by object name";
}

TEST_F(ObjectHookTest, Objects_DestroyedBeforeTheLoopAreNeverRecordedAndDestroyedOnesAreForgotten)
{
    {
        auto transient = create("Item { id: transientItem }");
    }
    settle();
    EXPECT_EQ(hook->findItem("transientItem", ""), nullptr);

    auto kept = create("Item { id: keptItem }");
    EXPECT_EQ(hook->findItem("keptItem", ""), nullptr) << "not findable before the event loop runs";
    settle();
    EXPECT_EQ(hook->findItem("keptItem", ""), kept.get());
    kept.reset();
    EXPECT_EQ(hook->findItem("keptItem", ""), nullptr);

    auto anonymous = create("Item { objectName: \"noId\" }");
    settle();
    EXPECT_EQ(hook->findItem("", "noId"), nullptr) << "items without an id are not recorded";
}

TEST_F(ObjectHookTest, FindWindow_ByIdAtCallTimeInRecordingOrder)
{
    auto named = create("Window { id: mainWindow }");
    auto first = create("Window { }");
    auto second = create("Window { }");
    settle();

    EXPECT_EQ(hook->findWindow("mainWindow"), named.get());
    EXPECT_EQ(hook->findWindow(""), first.get());
    EXPECT_EQ(hook->findWindow("otherWindow"), nullptr);
    first.reset();
    EXPECT_EQ(hook->findWindow(""), second.get());
}

TEST_F(ObjectHookTest, FindMenu_NullWhenEveryMenuUnderTheIdIsHidden)
{
    auto menus = create("import QtQuick.Controls\n"
                        "Window { property alias menu: fileMenu\n"
                        "  Item { Menu { id: fileMenu } } }");
    ASSERT_TRUE(menus);
    settle();
    auto* menu = menus->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);

    EXPECT_EQ(hook->findMenu("fileMenu"), nullptr);
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(menu->property("visible").toBool());
    EXPECT_EQ(hook->findMenu("fileMenu"), menu);
    QMetaObject::invokeMethod(menu, "close");
    EXPECT_EQ(hook->findMenu("fileMenu"), nullptr);
}

TEST_F(ObjectHookTest, FindOperations_AreInvokableByName)
{
    auto item = button("OK");
    auto window = create("Window { id: toolWindow }");
    settle();

    QQuickItem* foundItem = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(hook, "findItem", Qt::AutoConnection,
                                          Q_RETURN_ARG(QQuickItem*, foundItem), Q_ARG(QString, "button"),
                                          Q_ARG(QString, "OK")));
    EXPECT_EQ(foundItem, item.get());
    QQuickWindow* foundWindow = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(hook, "findWindow", Qt::AutoConnection,
                                          Q_RETURN_ARG(QQuickWindow*, foundWindow), Q_ARG(QString, "toolWindow")));
    EXPECT_EQ(foundWindow, window.get());
    QObject* foundMenu = item.get();
    ASSERT_TRUE(QMetaObject::invokeMethod(hook, "findMenu", Qt::AutoConnection, Q_RETURN_ARG(QObject*, foundMenu),
                                          Q_ARG(QString, "noMenu")));
    EXPECT_EQ(foundMenu, nullptr);
}

} // namespace
