#include "esys/ActionManager.h"
#include "esys/MethodAction.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

#include <dlfcn.h>

#include <memory>

void qml_register_types_Flat();

namespace {

const QString kQmlDir = QStringLiteral(KORVELLE_QML_DIR);

std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml, QString* errors = nullptr)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("file:///flat-style-test/Test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    return object;
}

}  // namespace

TEST(FlatStyle, AttachedObjectIsOwnedByItsReader)
{
    QQmlEngine engine;
    engine.addImportPath(kQmlDir);
    auto item = create(engine, "import QtQuick\nimport Flat\nItem { property int border: Flat.borderWidth }");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("border").toInt(), 6);
    // The library keeps its classes to itself: the attached object is found
    // as the reader's child.
    QPointer<QObject> style = item->findChild<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->parent(), item.get());
    EXPECT_TRUE(style->inherits("vtl::Flat::FlatStyle"));
    EXPECT_EQ(style->property("actionManager").value<QObject*>(), vtl::ActionManager::inst());
    item.reset();
    EXPECT_FALSE(style);
}

TEST(FlatStyle, IsUncreatable)
{
    QQmlEngine engine;
    engine.addImportPath(kQmlDir);
    QString errors;
    EXPECT_FALSE(create(engine, "import Flat\nFlat {}", &errors));
    EXPECT_TRUE(errors.contains(QStringLiteral("cannot be created"))) << errors.toStdString();
}

class FlatAction : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(kQmlDir);
        for (const char* name : {"vtl.flatFirst", "vtl.flatSecond"}) {
            const QString action = QString::fromLatin1(name);
            vtl::ActionManager::inst()->registerSlot(action, &receiver, [this, action] {
                calls << action + QLatin1Char(':') + vtl::MethodAction::GetArgs(&receiver, 0).toString();
            });
        }
    }

    QQmlEngine engine;
    QObject receiver;
    QStringList calls;
};

TEST_F(FlatAction, FixedNameBindsDuringCreationAndRenamesRebind)
{
    QString errors;
    auto action = create(engine, "import QtQuick\nimport Flat\nAction { objectName: \"vtl.flatFirst\"; property var args: [\"a\", 2]\n"
                                 "  Component.onCompleted: trigger() }", &errors);
    ASSERT_TRUE(action) << errors.toStdString();
    EXPECT_EQ(calls, QStringList{"vtl.flatFirst:a"});

    action->setObjectName(QStringLiteral("vtl.flatSecond"));
    QMetaObject::invokeMethod(action.get(), "trigger");
    action->setObjectName(QString());
    QMetaObject::invokeMethod(action.get(), "trigger");
    EXPECT_EQ(calls, (QStringList{"vtl.flatFirst:a", "vtl.flatSecond:a", "vtl.flatSecond:a"}));
}

TEST_F(FlatAction, EmptyNameBindsNothing)
{
    auto action = create(engine, "import Flat\nAction { property var args: [\"a\"] }");
    ASSERT_TRUE(action);
    QMetaObject::invokeMethod(action.get(), "trigger");
    EXPECT_TRUE(calls.isEmpty());
}

struct Stub {
    const char* file;
    const char* className;
    const char* uri;
};

class LoaderStub : public ::testing::TestWithParam<Stub> {};

TEST_P(LoaderStub, MetadataAndOneInstance)
{
    const Stub stub = GetParam();
    const QString path = kQmlDir + QLatin1Char('/') + QString::fromLatin1(stub.uri) + QStringLiteral("/lib") +
                         QString::fromLatin1(stub.file) + QStringLiteral(".so");
    QPluginLoader loader(path);
    const QJsonObject meta = loader.metaData();
    EXPECT_EQ(meta.value(QStringLiteral("IID")).toString(),
              QStringLiteral("org.qt-project.Qt.QQmlEngineExtensionInterface"));
    EXPECT_EQ(meta.value(QStringLiteral("className")).toString(), QString::fromLatin1(stub.className));
    EXPECT_EQ(meta.value(QStringLiteral("uri")).toArray(),
              QJsonArray{QString::fromLatin1(stub.uri)})
        << QJsonDocument(meta).toJson().toStdString();

    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW);
    ASSERT_TRUE(handle) << dlerror();
    using Instance = QObject* (*)();
    auto instance = reinterpret_cast<Instance>(dlsym(handle, "qt_plugin_instance"));
    ASSERT_TRUE(instance);
    QObject* first = instance();
    EXPECT_EQ(instance(), first);
    EXPECT_TRUE(first->qt_metacast(stub.className));
}

INSTANTIATE_TEST_SUITE_P(Flat, LoaderStub,
                         ::testing::Values(Stub{"vantrel_flatstyleplugin", "FlatPlugin", "Flat"},
                                           Stub{"vtlgui_moduleplugin", "vantrelPlugin", "vantrel"}),
                         [](const auto& info) { return std::string(info.param.uri); });

// This program does not link the widget module: only its stub can bring it.
TEST(LoaderStubs, EngineWithOnlyTheImportFolderImportsBothModules)
{
    QQmlEngine engine;
    engine.setImportPathList({kQmlDir, QLibraryInfo::path(QLibraryInfo::QmlImportsPath)});
    QString errors;
    auto item = create(engine, "import QtQuick\nimport Flat\nimport vantrel\nNormalText { color: Flat.textColor }",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    EXPECT_EQ(item->property("color").value<QColor>(), QColor(0xDD, 0xDD, 0xDD));
}

// The module answers an import of any minor version of 254, from the
// first to the highest.
TEST(FlatModule, ImportsOfEveryMinorVersionOf254Load)
{
    QQmlEngine engine;
    engine.addImportPath(kQmlDir);
    for (const char* version : {"", " 254.0", " 254.3", " 254.254"}) {
        QString errors;
        auto item = create(engine, QByteArray("import QtQuick\nimport Flat") + version +
                                       "\nItem { property int border: Flat.borderWidth }",
                           &errors);
        ASSERT_TRUE(item) << version << ": " << errors.toStdString();
        EXPECT_EQ(item->property("border").toInt(), 6) << version;
    }
}

TEST(FlatModule, DefinitionHoldsItsLinesInOrder_OnDiskAndInResources)
{
    const QByteArray expected =
        "module Flat\nlinktarget vantrel_flatstyleplugin\noptional plugin vantrel_flatstyleplugin\n"
        "classname FlatPlugin\ntypeinfo vantrel_flatstyle.qmltypes\nprefer :/Flat/\n"
        "ControlText 254.0 impl/ControlText.qml\nAction 254.0 Action.qml\n"
        "ApplicationWindow 254.0 ApplicationWindow.qml\nButton 254.0 Button.qml\nCheckBox 254.0 CheckBox.qml\n"
        "DialogButtonBox 254.0 DialogButtonBox.qml\nMenuItem 254.0 MenuItem.qml\nPane 254.0 Pane.qml\n"
        "Popup 254.0 Popup.qml\nRadioButton 254.0 RadioButton.qml\nSlider 254.0 Slider.qml\n"
        "ToolButton 254.0 ToolButton.qml\nToolTip 254.0 ToolTip.qml\ndepends QtQuick\n";
    for (const QString& path : {kQmlDir + QStringLiteral("/Flat/qmldir"), QStringLiteral(":/Flat/qmldir")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), expected) << path.toStdString();
    }
}

// The engine reaches the module through its registration function alone; the
// library's classes, resources and helpers stay out of its symbol table.
TEST(FlatModule, TheLibraryExportsOnlyItsRegistrationFunction)
{
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qml_register_types_Flat), &info), 0);
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << info.dli_fname;
    EXPECT_NE(dlsym(library, "_Z23qml_register_types_Flatv"), nullptr);
    for (const char* hidden : {"_ZN3vtl4Flat9FlatStyle16staticMetaObjectE",
                               "_ZN3vtl4Flat9FlatStyle20qmlAttachedPropertiesEP7QObject",
                               "_ZNK3vtl4Flat9FlatStyle13actionManagerEv", "_Z26qInitResources_flat_qmldirv",
                               "_Z41qInitResources_qmlcache_vantrel_flatstylev"})
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
    dlclose(library);
}
