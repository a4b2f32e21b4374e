// The plug-in object: what it asks of the core, and the copy-orientation check.
#include "HomeTestSupport.h"

#include "plugins/home/HomeAddon.h"

#include "esys/ActionManager.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>

namespace {

// Stands in for the core plug-in and records the calls by name.
class FakeCore : public QObject {
    Q_OBJECT
public:
    // Calls are kept in the order they arrive, so one list comparison covers order, arguments and
    // any surplus call.
    QStringList calls;
    // This type is local to the test file, so the plug-in can reach it only through Qt's
    // meta-object; a method that is not invokable under the expected name and parameter types is
    // not found.
    Q_INVOKABLE void addToolGroup(const QString& id, const QString& title, const QString& url, bool current)
    {
        calls << QStringLiteral("addToolGroup %1 %2 %3 %4").arg(id, title, url, current ? "true" : "false");
    }
    Q_INVOKABLE void addPanel(const QString& id, const QString& title, const QString& url)
    {
        calls << QStringLiteral("addPanel %1 %2 %3").arg(id, title, url);
    }
    Q_INVOKABLE void addStatusControl(const QString& url) { calls << QStringLiteral("addStatusControl %1").arg(url); }
};

} // namespace

TEST(HomeAddon, InitializeAddsTheToolGroupThePanelAndTheStatusField)
{
    hometest::TempFolder library;
    // Set before the plug-in is constructed, so it meets an empty library. Locals are destroyed in
    // reverse order, so the variable is restored before its folder is removed.
    hometest::EnvOverride env("KORVELLE_LIBRARY", library.path().string());
    plugin::home::HomeAddon addon;
    FakeCore core;
    addon.setCore(&core);
    EXPECT_TRUE(addon.initialize());
    EXPECT_EQ(core.calls, (QStringList{"addToolGroup Home Home qrc:/home/HomeMenuBar.qml false",
                                       "addPanel Event Event qrc:/home/EventLogView.qml",
                                       "addStatusControl qrc:/home/HomeStatusBar.qml"}));
}

TEST(HomeAddon, CanApplyCopyOrientOnlyForACopyOrientTextNamingATreeItem)
{
    using plugin::home::HomeAddon;
    // The rows are refused for different reasons: "[1, 2]" is valid JSON but not an object, and
    // 987654 relies on no tree item having that id. Acceptance needs a robot in a station, which
    // the main window's test checks.
    const struct {
        QVariantList args;
        const char* what;
    } refused[] = {{{}, "empty"},
                   {{QStringLiteral("not json")}, "not JSON"},
                   {{QStringLiteral("[1, 2]")}, "array"},
                   {{QStringLiteral(R"({"type": "copy_pose", "src": 5})")}, "other type"},
                   {{QStringLiteral(R"({"type": "copy_orient", "src": 987654})")}, "unknown source"},
                   {{QStringLiteral(R"({"type": "copy_orient"})")}, "no source"}};
    for (const auto& c : refused)
        EXPECT_FALSE(HomeAddon::CanApplyCopyOrient(c.args)) << c.what;
}

TEST(HomeAddon, InvokablesAnswerCallsByNameWithTheSharedValueTypes)
{
    plugin::home::HomeAddon addon;
    std::vector<std::string> brands;
    // Two spellings that differ only in case must come back as the single brand "KUKA".
    const QStringList used{"KUKA", "kuka"};
    // invokeMethod returns false when no invokable matches both name and argument types, so the
    // assertion covers the signature as well.
    ASSERT_TRUE(QMetaObject::invokeMethod(&addon, "setUsedRobotBrands", Q_ARG(QStringList, used)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&addon, "getRobotBrands", Q_RETURN_ARG(std::vector<std::string>, brands)));
    EXPECT_EQ(brands, std::vector<std::string>{"KUKA"});
    QMetaObject::invokeMethod(&addon, "setUsedRobotBrands", Q_ARG(QStringList, QStringList()));
    // Starts as an engaged optional holding an empty list, so the check below passes only if the
    // call really overwrites it with no value; a default-constructed optional would pass
    // untouched.
    std::optional<std::vector<vtl::NamePath>> robots{std::vector<vtl::NamePath>{}};
    ASSERT_TRUE(QMetaObject::invokeMethod(&addon, "getRobotList", Q_RETURN_ARG(std::optional<std::vector<vtl::NamePath>>, robots),
                                          Q_ARG(std::string, std::string("abb"))));
    EXPECT_FALSE(robots.has_value()) << "no robot of that brand: no value rather than an empty list";
}

#include "HomeAddonTest.moc"

// The panes' twenty-one models are the plug-in's QML types, all creatable;
// the helper objects that models hand out are no types of their own.
TEST(HomeAddon, RegistersItsTwentyOneModelsAndNoUncreatableTypes)
{
    hometest::TempFolder library;
    hometest::EnvOverride env("KORVELLE_LIBRARY", library.path().string());
    plugin::home::HomeAddon addon;
    QQmlEngine engine;
    // Compiles a two-line QML document that uses the type as its root and returns the error text,
    // which is empty on success. An unregistered or uncreatable type leaves an error; no object is
    // instantiated.
    auto compile = [&engine](const QString& type) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import plugin.home\n%1 {}\n").arg(type).toUtf8(), QUrl());
        return component.errorString();
    };
    for (const char* model : {"AttachObjectPaneModel", "CreateFrameModel", "CreateSpeeddataModel", "CreateTooldataModel",
                              "FrameToFrameModel", "MoveObjectPaneModel", "PlaceObjectModel", "RobotLibraryModel",
                              "SetLocalOriginModel", "SetNormalToFaceModel", "HomeMenuBarModel",
                              "ImportManipulatorModel", "ImportGeometryModel", "ImportUserLibraryModel",
                              "ImportToolModel", "ImportPositionerModel", "ImportSysTrackModel",
                              "ManipulateObjectModel", "SaveAsLibraryModel", "ShowWorkEnvelopeModel",
                              "TranslateObjectsModel"})
        EXPECT_EQ(compile(QString::fromLatin1(model)), QString()) << model;
    // The message matters here: a type registered as uncreatable would also fail to compile, but
    // with a different error than "is not a type".
    for (const char* helper : {"SelectFaceModel", "IdNameType", "LibraryData", "Device", "SpeedDataObject",
                               "GeometryDataListModel"})
        EXPECT_TRUE(compile(QString::fromLatin1(helper)).contains(QStringLiteral("is not a type"))) << helper;
}

TEST(HomeAddon, DeletingTheSelectionIsAnActionOfTheHomePlugin)
{
    hometest::TempFolder library;
    hometest::EnvOverride env("KORVELLE_LIBRARY", library.path().string());
    plugin::home::HomeAddon addon;
    auto* actions = vtl::ActionManager::inst();
    // The action manager is shared by the whole process, so this precondition fails if an earlier
    // test left the action registered. It also shows that constructing the plug-in does not
    // register it; extensionsInitialized() does.
    ASSERT_FALSE(actions->hasAction(QStringLiteral("vtl.deleteSelection")));
    addon.extensionsInitialized();
    EXPECT_TRUE(actions->hasAction(QStringLiteral("vtl.deleteSelection")));
}
