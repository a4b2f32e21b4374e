#include "qmlgui/SignalAssistant.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vtl::gui::SignalAssistant;

TEST(SignalAssistant, QmlReachesTheHubThroughItsContextProperty)
{
    QQmlEngine engine;
    vtl::gui::gQmlEngine = &engine;
    {
        SignalAssistant assistant;
        EXPECT_EQ(SignalAssistant::Get(), &assistant);
        EXPECT_EQ(engine.rootContext()->contextProperty("signalAssistant").value<QObject*>(), &assistant);

        // A pane emits with a list; every listener, native or QML, gets the same list.
        QSignalSpy native(&assistant, &SignalAssistant::paneOpened);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            QtObject {
                property var received
                property string title
                property Connections listener: Connections {
                    target: signalAssistant
                    function onPaneOpened(args) { received = args }
                    function onSetActionDialogTitle(t) { title = t }
                }
                function open() { signalAssistant.paneOpened([1, "two", 3.5]) }
            })",
                          QUrl());
        std::unique_ptr<QObject> pane(component.create());
        ASSERT_TRUE(pane) << component.errorString().toStdString();
        QMetaObject::invokeMethod(pane.get(), "open");

        const QVariantList expected{1, QStringLiteral("two"), 3.5};
        ASSERT_EQ(native.count(), 1);
        EXPECT_EQ(native.at(0).at(0).toList(), expected);
        EXPECT_EQ(pane->property("received").toList(), expected);

        emit assistant.setActionDialogTitle(QStringLiteral("Create frame"));
        EXPECT_EQ(pane->property("title").toString(), "Create frame");
    }
    EXPECT_EQ(SignalAssistant::Get(), nullptr) << "a destroyed hub is not handed out";
    vtl::gui::gQmlEngine = nullptr;
}

TEST(SignalAssistant, ReferenceFrameIsKnownToTheMetaObject)
{
    const QMetaEnum frames = QMetaEnum::fromType<SignalAssistant::ReferenceFrame>();
    EXPECT_EQ(frames.keyToValue("World"), 0);
    EXPECT_EQ(frames.keyToValue("Local"), 1);
}

} // namespace
