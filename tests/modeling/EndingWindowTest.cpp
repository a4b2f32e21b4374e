// The program ending with the mechanism definition open, as on a signal: the
// station's objects are freed though the definition holds the saving, and
// the open panes end before them.
#include "ModelingWindowFixture.h"

#include "plugins/modeling/command/BodyCommands.h"

#include "esys/CommandManager.h"
#include "esys/PluginManager.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;

class EndingWindowTest : public modelingtest::ModelingWindow
{
protected:
    static void SetUpTestSuite() { OpenStation(QStringLiteral("Ending")); }
    // The window is gone with the plug-ins: no dialog is left to close.
    void TearDown() override {}
};

int registeredObjects()
{
    int count = 0;
    sdf::SdfManager::ForEach([&](unsigned, sdf::SdfObject*) { ++count; });
    return count;
}

TEST_F(EndingWindowTest, EndingWithTheDefinitionOpenFreesTheStationAfterItsPanes)
{
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
        QStringLiteral("Block"), {BRepPrimAPI_MakeBox(100, 100, 100).Shape()}, vtl::rob::PoseTemplate<double>());
    vtl::CommandManager::inst()->pushInternal(command);
    ASSERT_NE(modelingtest::named<vtl::layout::Part>("Block"), 0u);
    ASSERT_TRUE(korvelle::test::ScrollToolIntoView(QStringLiteral("createMechanism")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createMechanism"))));
    QQuickWindow* main = modelingtest::actionDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isVisible() && main->property("title") == QStringLiteral("Create Mechanism"); }, 5000));

    // A pane beside it notes whether the station still stood when it ended.
    QTemporaryDir folder;
    QFile probePane(folder.filePath(QStringLiteral("ProbePane.qml")));
    ASSERT_TRUE(probePane.open(QIODevice::WriteOnly));
    probePane.write("import QtQuick\n"
                    "Item {\n"
                    "    implicitWidth: 200; implicitHeight: 100\n"
                    "    Component.onDestruction: shutdownProbe.objectName = vtlstation.stationOpen ? \"open\" : \"closed\"\n"
                    "}\n");
    probePane.close();
    QObject probe;
    QQmlContext* context = qmlContext(korvelle::test::MainWindow());
    ASSERT_NE(context, nullptr);
    context->engine()->rootContext()->setContextProperty(QStringLiteral("shutdownProbe"), &probe);
    QQuickWindow* child = korvelle::test::ActionDialog("childActionDialog");
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(child, "openPane", Q_ARG(QVariant, QUrl::fromLocalFile(probePane.fileName())),
                                          Q_ARG(QVariant, QVariantList()), Q_ARG(QVariant, QVariantMap())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child->isVisible(); }, 5000));
    ASSERT_GT(registeredObjects(), 0);

    korvelle::test::CloseMainWindow();
    window = nullptr;
    EXPECT_EQ(probe.objectName().toStdString(), "open") << "the panes ended after the station's objects were freed";
    EXPECT_EQ(registeredObjects(), 0) << "objects of the station outlived the program's end";
}

} // namespace
