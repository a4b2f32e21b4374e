#include "TestSupport.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandLineParser.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

using vtl::PluginManager;

namespace {

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

class StationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vtl::CommandLineParser::Parse({QStringLiteral("korvelle")});
        PluginManager::SetIID(QStringLiteral(VTL_PLUGIN_IID));
        PluginManager::SetPluginPaths({esystest::folders().coreOnly});
        ASSERT_TRUE(PluginManager::LoadPlugin(QStringLiteral("Core")));
        core = PluginManager::Spec(QStringLiteral("Core"))->plugin();
        ASSERT_NE(core, nullptr);
        station = qvariant_cast<QObject*>(esystest::engine().rootContext()->contextProperty(QStringLiteral("vtlstation")));
        ASSERT_NE(station, nullptr);
    }

    void TearDown() override
    {
        invoke("vtl.closeStation");
        PluginManager::inst()->shutdown();
    }

    QVariant invoke(const QString& name, const QVariantList& args = {})
    {
        return vtl::ActionManager::inst()->invokeAction(name, args);
    }

    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    QQuickWindow* window() const
    {
        const auto roots = esystest::engine().rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.last());
    }

    QQuickItem* item(const QString& name) const
    {
        QCoreApplication::processEvents();
        return findItem(window() ? window()->contentItem() : nullptr, name);
    }

    QTemporaryDir dir;
    vtl::IPlugin* core = nullptr;
    QObject* station = nullptr;
};

TEST_F(StationCommandsTest, NewSaveAsCloseOpen_RunLoadActionsInOrderThenAnnounceTheStation)
{
    // What the plug-ins see of an opened station, in order.
    QStringList seen;
    QObject receiver;
    for (const char* name : {"vtl.loadTasks", "vtl.loadControllers"}) {
        const QString action = QString::fromLatin1(name);
        vtl::ActionManager::inst()->registerSlot(action, &receiver, [&seen, action] { seen << action; });
    }
    QObject::connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::stationLoaded,
                     &receiver, [&seen] { seen << QStringLiteral("stationLoaded"); });
    const QStringList openSequence = {QStringLiteral("vtl.loadControllers"), QStringLiteral("vtl.loadTasks"),
                                      QStringLiteral("stationLoaded")};

    EXPECT_FALSE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.saveStation")));
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(true));
    EXPECT_EQ(seen, openSequence);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell.msln"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell/station.sdf"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell.log"))));
    EXPECT_TRUE(station->property("stationOpen").toBool());
    EXPECT_EQ(station->property("stationName").toString(), QStringLiteral("Cell"));
    EXPECT_TRUE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.saveStation")));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Cell")));

    // Other parts of the program request a save through the broker.
    QSignalSpy saved(station, SIGNAL(stationSaved(QString)));
    vtl::broker::SignalBroker::saveStation();
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(invoke("vtl.saveStation"), QVariant(true));
    EXPECT_EQ(saved.count(), 2);

    // Save As takes the file URL a dialog gives.
    const QUrl other = QUrl::fromLocalFile(path(QStringLiteral("other/Other.msln")));
    QDir().mkpath(path(QStringLiteral("other")));
    ASSERT_EQ(invoke("vtl.saveStationAs", {other}), QVariant(true));
    EXPECT_EQ(station->property("stationFile").toString(), path(QStringLiteral("other/Other.msln")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("work/Cell"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell.msln"))));

    ASSERT_EQ(invoke("vtl.closeStation"), QVariant(true));
    EXPECT_FALSE(station->property("stationOpen").toBool());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("other/Other"))));
    EXPECT_FALSE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.saveStation")));
    EXPECT_EQ(window()->title(), core->property("productName").toString());

    seen.clear();
    ASSERT_EQ(invoke("vtl.openStation", {other.toString()}), QVariant(true));
    EXPECT_EQ(seen, openSequence);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("other/Other/station.sdf"))));
}

TEST_F(StationCommandsTest, Failures_AreReportedAndLeaveNoStationHalfOpen)
{
    QSignalSpy failed(station, SIGNAL(commandFailed(QString, QString)));
    EXPECT_EQ(invoke("vtl.openStation", {path(QStringLiteral("missing.msln"))}), QVariant(false));
    EXPECT_EQ(invoke("vtl.newStation", {QStringLiteral("../escape"), path(QStringLiteral("work"))}), QVariant(false));
    EXPECT_EQ(invoke("vtl.newStation", {QStringLiteral(""), path(QStringLiteral("work"))}), QVariant(false));
    EXPECT_EQ(failed.count(), 3);
    EXPECT_FALSE(station->property("stationOpen").toBool());
    EXPECT_TRUE(core->property("message").toString().contains(QStringLiteral("failed")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("escape.msln"))));

    // A folder of the user's where the working folder would go is refused.
    QDir().mkpath(path(QStringLiteral("work/Cell")));
    EXPECT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(false));
    EXPECT_TRUE(failed.last().at(1).toString().contains(QStringLiteral("not made by Korvelle")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("work/Cell"))).isDir());
}

TEST_F(StationCommandsTest, Autosave_WritesTheBackupOnItsTimerAndCloseRemovesIt)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(true));
    QSignalSpy autosaved(station, SIGNAL(autosaved(QString)));
    station->setProperty("autosaveInterval", 1);
    ASSERT_TRUE(autosaved.wait());
    station->setProperty("autosaveInterval", 0);
    const QString backup = path(QStringLiteral("work/Cell.msln.autosave"));
    EXPECT_EQ(autosaved.first().at(0).toString(), backup);
    EXPECT_TRUE(QFile::exists(backup));

    ASSERT_EQ(invoke("vtl.closeStation"), QVariant(true));
    EXPECT_FALSE(QFile::exists(backup));
}

TEST_F(StationCommandsTest, NewStationDialog_CreatesTheStationFromItsInputs)
{
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(window(), "newStation"));
    QQuickItem* name = item(QStringLiteral("stationNameInput"));
    QQuickItem* folder = item(QStringLiteral("workspacePathInput"));
    QQuickItem* create = item(QStringLiteral("createButton"));
    ASSERT_TRUE(name && folder && create);
    name->setProperty("text", QStringLiteral("Line1"));
    folder->setProperty("text", path(QStringLiteral("ws")));
    ASSERT_TRUE(QMetaObject::invokeMethod(create, "clicked"));

    EXPECT_TRUE(station->property("stationOpen").toBool());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Line1/station.sdf"))));
    EXPECT_EQ(station->property("workspaceFolder").toString(), path(QStringLiteral("ws")));
}

}  // namespace

namespace {

void collectItems(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (!item)
        return;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        collectItems(child, name, found);
}

class StationByClicksTest : public StationCommandsTest {
protected:
    // The visible item of that object name (and text, when given); with no
    // name, the visible button of that text.
    QQuickItem* visibleItem(const QString& name, const QString& text = {})
    {
        QCoreApplication::processEvents();
        QList<QQuickItem*> found;
        collectItems(window()->contentItem(), name, found);
        for (QQuickItem* candidate : found) {
            if (candidate->isVisible() && (!name.isEmpty() || candidate->inherits("QQuickAbstractButton"))
                && (text.isEmpty() || candidate->property("text").toString() == text))
                return candidate;
        }
        return nullptr;
    }

    // Any visible item showing exactly that text.
    QQuickItem* visibleText(const QString& text)
    {
        QCoreApplication::processEvents();
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
            if (!item || !item->isVisible())
                return nullptr;
            if (item->property("text").toString() == text)
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = find(child))
                    return found;
            return nullptr;
        };
        return find(window()->contentItem());
    }

    bool click(const QString& name, const QString& text = {})
    {
        QQuickItem* target = visibleItem(name, text);
        if (!target || !target->isEnabled())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
        return true;
    }

    void typeInto(const QString& name, const QString& text)
    {
        QQuickItem* input = visibleItem(name);
        ASSERT_NE(input, nullptr) << name.toStdString();
        ASSERT_TRUE(click(name));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
        EXPECT_EQ(input->property("text").toString(), text);
    }
};

// As a user works: the File menu, the new-station dialog, the save button,
// closing with the question whether to save, and opening again.
TEST_F(StationByClicksTest, UserCreatesSavesClosesAndReopensAStation)
{
    ASSERT_NE(window(), nullptr);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    const QString file = QStringLiteral("Line1.msln");

    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Create new station")));
    ASSERT_NE(visibleItem(QStringLiteral("stationNameInput")), nullptr);
    typeInto(QStringLiteral("stationNameInput"), QStringLiteral("Line1"));
    typeInto(QStringLiteral("workspacePathInput"), path(QStringLiteral("ws")));
    ASSERT_TRUE(click(QStringLiteral("createButton")));
    ASSERT_TRUE(station->property("stationOpen").toBool());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Line1/station.sdf"))));
    EXPECT_EQ(visibleItem(QStringLiteral("stationNameInput")), nullptr) << "the dialog stays open";

    QSignalSpy saved(station, SIGNAL(stationSaved(QString)));
    ASSERT_TRUE(click(QStringLiteral("saveStationButton")));
    EXPECT_EQ(saved.count(), 1);

    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Close station")));
    ASSERT_TRUE(click(QStringLiteral("closeStationDiscardButton")));
    EXPECT_FALSE(station->property("stationOpen").toBool());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ws/Line1"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/") + file)));

    // The file dialog's own views belong to Qt; its answer is what counts.
    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Open station")));
    QObject* dialog = window()->findChild<QObject*>(QStringLiteral("openStationDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->property("visible").toBool());
    // It lists the workspace folder; the user picks the station and opens it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleText(file) != nullptr; }));
    QQuickItem* entry = visibleText(file);
    ASSERT_NE(entry, nullptr);
    const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_TRUE(click(QString(), QStringLiteral("Open")));
    EXPECT_TRUE(station->property("stationOpen").toBool());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Line1/station.sdf"))));
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Line1")));
}

}  // namespace
