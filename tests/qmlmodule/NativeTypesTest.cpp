/*
 * Exercises three native types: a loader that loads a QML file again when it is saved, a table
 * model that shows titles as one row, and an item that splits its area between a main and a side
 * item. The loader and dock fixtures declare their object in QML and fetch the C++ pointer through
 * an alias on the root, which keeps the object alive for the whole test. Effects of setters are
 * checked directly after the call. File changes and some deletions arrive through the event loop,
 * so the tests wait for those with QTest::qWaitFor.
 */
#include "qmlgui/qmlmodule/DockItem.h"
#include "qmlgui/qmlmodule/THotLoader.h"
#include "qmlgui/qmlmodule/TTableTitleModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using vtl::gui::DockItem;
using vtl::gui::THotLoader;
using vtl::gui::TTableTitleModel;

// A source that fails to load is recorded as a non-fatal failure and gives null, so the fixtures
// assert the result before using it.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& source)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("file:///native-types/Probe.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as failure too. The destructor flushes and closes the file, so the text
    // is on disk when the caller goes on.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A file replaced the way editors save: written beside it and renamed over it.
bool replaceFile(const QString& path, const QByteArray& text)
{
    const QString temporary = path + QStringLiteral(".new");
    // QFile::rename doesn't overwrite, so the old file has to go first. For a moment the path
    // names no file, which is the situation the loader has to survive. The first step that fails
    // ends the chain.
    return writeFile(temporary, text) && QFile::remove(path) && QFile::rename(temporary, path);
}

// The width tells which save is on show: a 20 after a 10 proves a reload.
QByteArray rectangle(int width)
{
    return "import QtQuick\nRectangle { width: " + QByteArray::number(width) + " }\n";
}

class HotLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Adds to the default import paths, unlike a replaced list, so Qt's own modules are found
        // as usual.
        engine.addImportPath(QStringLiteral(KORVELLE_QML_DIR));
        // A live binding elsewhere in the program, which reloads must not stop.
        holder = create(engine, "import QtQuick\nimport vantrel\n"
                                "Item { property int a: 1; property int b: a * 2; property alias loader: hot; THotLoader { id: hot } }\n");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use loader
        // unchecked.
        ASSERT_NE(holder, nullptr);
        loader = qobject_cast<THotLoader*>(holder->property("loader").value<QObject*>());
        ASSERT_NE(loader, nullptr);
        path = folder.filePath(QStringLiteral("Pane.qml"));
    }

    // Has to be called again after a reload, since each load makes a new item.
    QQuickItem* item() const { return qobject_cast<QQuickItem*>(loader->item()); }

    // Members are destroyed from the last to the first: holder, with the loader in it, goes before
    // the folder it watches and before the engine.
    QQmlEngine engine;
    QTemporaryDir folder;
    std::unique_ptr<QObject> holder;
    THotLoader* loader = nullptr;
    QString path;
};

TEST_F(HotLoader, LoadsOncePerPathAndAgainAtEverySave)
{
    ASSERT_TRUE(writeFile(path, rectangle(10)));
    QSignalSpy loaded(loader, &THotLoader::loaded);
    QSignalSpy itemChanged(loader, &THotLoader::itemChanged);
    loader->setSource(path);
    loader->setSource(path);
    // The second call with the same path must do nothing. No event loop has run yet, so the first
    // load has to finish within setSource.
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(itemChanged.count(), 1);
    ASSERT_NE(item(), nullptr);
    EXPECT_EQ(item()->parentItem(), loader);
    EXPECT_EQ(item()->width(), 10);

    // Turns null when the first item is destroyed, which shows at the end that replaced items
    // don't pile up.
    QPointer<QQuickItem> first = item();
    ASSERT_TRUE(writeFile(path, rectangle(20)));
    // Waits for exactly two, so a single save that loads twice can be caught here or by the totals
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 2; }, 5000));
    EXPECT_EQ(item()->width(), 20);
    // Editors that replace the file keep it watched.
    ASSERT_TRUE(replaceFile(path, rectangle(30)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 3; }, 5000));
    EXPECT_EQ(item()->width(), 30);
    // The path now names a different file than the one first watched. An in-place write reaches
    // the loader only if the watch was set again after the replacement.
    ASSERT_TRUE(writeFile(path, rectangle(40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 4; }, 5000));
    EXPECT_EQ(item()->width(), 40);
    // One change for the first load and one for each of the three reloads; dropping the old item
    // gives no signal of its own.
    EXPECT_EQ(itemChanged.count(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));

    // The rest of the program keeps its bindings across the reloads.
    holder->setProperty("a", 5);
    // The binding doubles a, so 5 gives 10; a binding lost in a reload would leave the 2 from the
    // start.
    EXPECT_EQ(holder->property("b").toInt(), 10);
}

TEST_F(HotLoader, AReloadCompilesTheDocumentsThePaneUsesAfresh)
{
    const QString helper = folder.filePath(QStringLiteral("Helper.qml"));
    ASSERT_TRUE(writeFile(helper, rectangle(10)));
    ASSERT_TRUE(writeFile(path, "import QtQuick\nHelper {}\n"));
    QSignalSpy loaded(loader, &THotLoader::loaded);
    loader->setSource(path);
    ASSERT_NE(item(), nullptr);
    EXPECT_EQ(item()->width(), 10);

    // The helper is written first because saving the pane starts the reload, which has to find the
    // new helper in place.
    ASSERT_TRUE(writeFile(helper, rectangle(20)));
    ASSERT_TRUE(writeFile(path, "import QtQuick\n// saved again\nHelper {}\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 2; }, 5000));
    // A helper taken from the engine's cache would still be 10 wide.
    EXPECT_EQ(item()->width(), 20);

    holder->setProperty("a", 3);
    EXPECT_EQ(holder->property("b").toInt(), 6);
}

TEST_F(HotLoader, ClearingTheSourceUnloads)
{
    QSignalSpy sourceChanged(loader, &THotLoader::sourceChanged);
    loader->setSource(QString());
    // The source is empty from the start, so setting an empty one is no change.
    EXPECT_EQ(sourceChanged.count(), 0);

    ASSERT_TRUE(writeFile(path, rectangle(10)));
    loader->setSource(path);
    QPointer<QQuickItem> shown = item();
    ASSERT_FALSE(shown.isNull());
    loader->setSource(QString());
    // One change to the path and one back to empty. The loader lets go of the item at once, but
    // the item itself may be destroyed later, hence the wait.
    EXPECT_EQ(sourceChanged.count(), 2);
    EXPECT_EQ(loader->item(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 2000));
}

TEST_F(HotLoader, FilesThatGiveNoItemLoadNothing)
{
    struct Case {
        const char* name;
        QByteArray text;
        // Signals expected from a single setSource: one where the document compiles but its root
        // is no item, none where it doesn't compile. Both end with a null item and no loaded
        // signal.
        int itemChanged;
    };
    const Case cases[] = {
        {"a root that is no item", "import QtQml\nQtObject {}\n", 1},
        {"a syntax error", "import QtQuick\nRectangle { width: }\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "a syntax error" becomes a_syntax_error.qml. Each case needs its own path, since setting
        // the current one again does nothing.
        const QString file = folder.filePath(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".qml");
        ASSERT_TRUE(writeFile(file, c.text));
        QSignalSpy loaded(loader, &THotLoader::loaded);
        QSignalSpy itemChanged(loader, &THotLoader::itemChanged);
        loader->setSource(file);
        EXPECT_EQ(loaded.count(), 0);
        EXPECT_EQ(itemChanged.count(), c.itemChanged);
        EXPECT_EQ(loader->item(), nullptr);
    }
}

// Global because a Qt message handler is a plain function and can't capture a test's variables;
// cleared before each case.
QStringList gWarnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        gWarnings << message;
}

TEST_F(HotLoader, AnyPathThatExistsIsLoadedAndOnlyAMissingOneIsReportedMissing)
{
    struct Case {
        const char* name;
        QString path;
        const char* warning;
    };
    const Case cases[] = {
        {"a folder", folder.path(), "THotLoader: Error loading component:"},
        {"a missing file", folder.filePath(QStringLiteral("Gone.qml")), "THotLoader: File does not exist: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWarnings.clear();
        // Installed around the one call and put back before the assertions, so a fatal failure
        // can't leave it in place for later tests.
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        loader->setSource(c.path);
        qInstallMessageHandler(previous);
        EXPECT_EQ(loader->item(), nullptr);
        ASSERT_FALSE(gWarnings.isEmpty());
        // Only the start is compared, as the path or error details follow it, and further warnings
        // may come after the first.
        EXPECT_TRUE(gWarnings.first().startsWith(QLatin1String(c.warning))) << gWarnings.first().toStdString();
    }
}

TEST(TableTitleModel, ShowsTitlesAsOneRowAndAnnouncesNewLists)
{
    TTableTitleModel model;
    // Checks the model's consistency whenever it signals a change, and aborts the run on a
    // violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Without titles there is no row at all, not one empty row.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setStringList({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Unit")});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("Unit"));
    // Titles are given for the display role only.
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::EditRole).isValid());
    // Cells have no children. A count above zero here would make the table look like a tree.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.roleNames().value(Qt::DisplayRole), "display");

    // A shorter list: a view still holding an index of the old one reads nothing.
    const QModelIndex stale = model.index(0, 2);
    model.setStringList({QStringLiteral("Name")});
    EXPECT_EQ(reset.count(), 2);
    // A plain QModelIndex isn't updated by a reset, so this one still names column 2 while only
    // column 0 exists. data() has to check the range itself.
    EXPECT_FALSE(model.data(stale).isValid());
}

class Dock : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral(KORVELLE_QML_DIR));
        // The type is given before the items, as a declaration may order them.
        root = create(engine, "import QtQuick\nimport vantrel\n"
                              "Item { width: 600; height: 400; property alias dock: d\n"
                              "  DockItem { id: d; anchors.fill: parent; type: DockItem.DockType.Right; sideSize: 150\n"
                              "    mainItem: Rectangle { objectName: \"main\" }\n"
                              "    sideItem: Rectangle { objectName: \"side\" } } }\n");
        ASSERT_NE(root, nullptr);
        dock = qobject_cast<DockItem*>(root->property("dock").value<QObject*>());
        ASSERT_NE(dock, nullptr);
        main = dock->mainItem();
        side = dock->sideItem();
    }

    QVariant attached(QQuickItem* item, const char* name) const
    {
        // Attached properties need the name SplitView resolved through a context's imports. The
        // split view's own context is used because the fixture's source doesn't import
        // QtQuick.Controls.
        return QQmlProperty(item, QString::fromLatin1(name), qmlContext(dock->splitView())).read();
    }

    // The split view's items, left to right or top to bottom.
    QList<QQuickItem*> laidOut() const
    {
        QList<QQuickItem*> items;
        QQuickItem* view = dock->splitView();
        for (int i = 0; i < view->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            // Called by name, so no header of the split view's class is needed. If the call fails,
            // item stays null and the comparison of the lists fails.
            QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            items.append(item);
        }
        return items;
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    DockItem* dock = nullptr;
    // Taken once in SetUp, so that a test can tell whether the same two items survive a rebuild or
    // were deleted with the old view.
    QPointer<QQuickItem> main;
    QPointer<QQuickItem> side;
};

TEST_F(Dock, LaysThePairOutOnceBothExist)
{
    QQuickItem* view = dock->splitView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // 1 is Qt::Horizontal and 2 is Qt::Vertical. Right puts the main item first and the side item
    // after it.
    EXPECT_EQ(view->property("orientation").toInt(), 1);
    EXPECT_EQ(laidOut(), (QList<QQuickItem*>{main, side}));
    EXPECT_TRUE(attached(main, "SplitView.fillWidth").toBool());
    EXPECT_EQ(attached(side, "SplitView.preferredWidth").toInt(), 150);
    EXPECT_EQ(attached(side, "SplitView.minimumHeight").toInt(), 100);
    EXPECT_TRUE(main->clip());

    dock->setSideSize(300);
    EXPECT_EQ(attached(side, "SplitView.preferredWidth").toInt(), 300);
    // Both directions take the side size, although a horizontal split uses only the width.
    EXPECT_EQ(attached(side, "SplitView.preferredHeight").toInt(), 300);
    dock->setMainItem(nullptr);
    // Setting null is ignored and the earlier item stays.
    EXPECT_EQ(dock->mainItem(), main.data());
}

TEST_F(Dock, ATypeChangeRebuildsOnceAndKeepsBothItems)
{
    QPointer<QQuickItem> old = dock->splitView();
    QSignalSpy changed(dock, &DockItem::dockTypeChanged);
    // Starts with a value that neither the old nor the new type has, so the handler's write can be
    // recognised.
    DockItem::DockType seen = DockItem::DockType::None;
    QObject::connect(dock, &DockItem::dockTypeChanged, dock, [&] { seen = dock->type(); });

    dock->setType(DockItem::DockType::Right);
    EXPECT_EQ(changed.count(), 0);
    // Setting the current type neither signals nor rebuilds: the view is the same object.
    EXPECT_EQ(dock->splitView(), old.data());

    dock->setType(DockItem::DockType::Left);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<DockItem::DockType>(), DockItem::DockType::Left);
    // During the signal type() still returns the old value and only the argument has the new one.
    // A handler that needs the new type has to take it from the argument.
    EXPECT_EQ(seen, DockItem::DockType::Right);
    // The old view is gone by the time setType returns. Both items have to be taken out of it
    // first, or they would be destroyed along with it.
    EXPECT_TRUE(old.isNull());
    ASSERT_FALSE(main.isNull());
    ASSERT_FALSE(side.isNull());
    EXPECT_EQ(laidOut(), (QList<QQuickItem*>{side, main}));

    dock->setType(DockItem::DockType::Top);
    EXPECT_EQ(dock->splitView()->property("orientation").toInt(), 2);
    // Top stacks the items, so the main item now fills the height where it filled the width
    // before.
    EXPECT_TRUE(attached(main, "SplitView.fillHeight").toBool());

    dock->setType(DockItem::DockType::None);
    // Left, Top and None make three. For None the split view still exists but is hidden, and both
    // items return to the dock as their visual parent; the main item is also owned by it.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(dock->splitView()->isVisible());
    EXPECT_EQ(main->parentItem(), dock);
    EXPECT_EQ(side->parentItem(), dock);
    EXPECT_EQ(main->parent(), dock);
}

} // namespace
