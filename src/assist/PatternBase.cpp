#include "assist/PatternBase.h"

#include "assist/SceneManager.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "common/Paths.h"
#include "station/WorkingFolder.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMetaMethod>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace vtl::assist {

namespace {

SceneManager* scene()
{
    return SceneManager::inst();
}

// How long a pattern waits for the window, menu or item it needs to reach
// the automation hook (and, for a click, to be shown and enabled) before it
// fails: a pane's rows are recorded in the frames after it opens.
constexpr int targetWaitMs = 3000;

// The target `find` gives once `ready` holds for it, looked for again while
// the event loop runs until the wait is over; null when it never comes.
template <class T, class Find, class Ready>
T* awaitTarget(Find find, Ready ready)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (T* target = find(); target && ready(target))
            return target;
        if (clock.elapsed() >= targetWaitMs)
            return nullptr;
        QTest::qWait(20);
    }
}

template <class T, class Find>
T* awaitTarget(Find find)
{
    return awaitTarget<T>(find, [](T*) { return true; });
}

bool clickable(const QQuickItem* item)
{
    return item->window() && item->isVisible() && item->isEnabled();
}

// One press and release at the centre of the item's visible part. An item a
// user could not click (hidden, disabled, gone) is not clicked.
StatusCode click(QQuickItem* item, QWindow* window, bool is_left)
{
    if (!item || !window || !item->isVisible() || !item->isEnabled())
        return StatusCode::Failed;
    const QRectF clip = item->clipRect();
    const QPointF centre = item->mapToScene(clip.center());
    QTest::mouseEvent(QTest::MouseClick, window, is_left ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier,
                      QPoint(qRound(centre.x()), qRound(centre.y())), -1);
    return StatusCode::OK;
}

QAbstractItemModel* modelOf(const QObject* view)
{
    const QVariant model = view->property("model");
    if (!model.isValid() || !model.canConvert<QObject*>())
        return nullptr;
    return qobject_cast<QAbstractItemModel*>(qvariant_cast<QObject*>(model));
}

// The row of the model's top level whose data under `role` reads as `text`; -1 when none does.
int find_f(const QAbstractItemModel& model, const QString& text)
{
    const int role = model.inherits("QSortFilterProxyModel") ? Qt::UserRole : Qt::DisplayRole;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row, 0), role).toString() == text)
            return row;
    }
    return -1;
}

// The entry of `menu` with exactly that text, the lowest index first.
QQuickItem* findf(QObject* menu, const QString& text)
{
    const int count = menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Qt::AutoConnection, Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        if (!entry || !entry->inherits("QQuickMenuItem"))
            continue;
        const QVariant entryText = entry->property("text");
        if (entryText.isValid() && entryText.toString() == text)
            return entry;
    }
    return nullptr;
}

// The deepest shown item at a point of the window's scene, topmost first
// as they are drawn: by z, then the later sibling.
QQuickItem* deepestAt(QQuickItem* item, const QPointF& scenePoint)
{
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if ((*child)->isVisible() && (*child)->contains((*child)->mapFromScene(scenePoint)))
            return deepestAt(*child, scenePoint);
    }
    return item;
}

// Whether a click at the centre of the item's visible part reaches it, not
// another item laid over it (the entries of a menu still being laid out
// lie on one another).
bool reachableAtCentre(QQuickItem* item)
{
    QQuickWindow* window = item->window();
    if (!window)
        return false;
    const QPointF centre = item->mapToScene(item->clipRect().center());
    for (QQuickItem* at = deepestAt(window->contentItem(), centre); at; at = at->parentItem()) {
        if (at == item)
            return true;
    }
    return false;
}

QObject* getf(const QObject* entry)
{
    return qvariant_cast<QObject*>(entry->property("subMenu"));
}

QPoint cellAtIndex(QObject* view, const QModelIndex& index)
{
    QPoint cell;
    QMetaObject::invokeMethod(view, "cellAtIndex", Qt::AutoConnection, Q_RETURN_ARG(QPoint, cell),
                              Q_ARG(QModelIndex, index));
    return cell;
}

// positionViewAtRow takes the table view's own flag type, named as its
// meta-method names it.
void positionViewAtRow(QObject* view, int row)
{
    const QMetaObject* meta = view->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != "positionViewAtRow" || method.parameterCount() != 3)
            continue;
        int contain = 0x2000;
        qreal offset = 0;
        method.invoke(view, Qt::AutoConnection, Q_ARG(int, row), QGenericArgument(method.parameterTypeName(1), &contain),
                      Q_ARG(qreal, offset));
        return;
    }
}

// Each step of a station pattern: checked as a test check is, and logged
// when it passed.
bool verify(bool condition, const char* statement, int line)
{
    if (!QTest::qVerify(condition, statement, "", __FILE__, line)) {
        // Outside a test run the check records nothing: the log tells which step it was.
        AppLogger::inst().warn(common::format("Automation step at line {} failed: {}", line, statement));
        return false;
    }
    qDebug() << "Line " << line << " passed.";
    return true;
}

#define VERIFY_STEP(condition)                             \
    do {                                                   \
        if (!verify((condition), #condition, __LINE__))    \
            return StatusCode::Failed;                     \
    } while (false)

// A single path component: no folder part, not "." or "..".
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    const fs::path path(name.toStdWString());
    return !path.has_root_path() && path.filename() == path;
}

// Why a station of that name cannot be made in the folder; empty when it
// can. Asked before anything is clicked: the click on "Create new station"
// closes the open station, so a refusal found later by the interface would
// leave the user without it. A folder still to be made is left to the
// interface, which makes it; it only has to be makeable.
std::string stationPlaceProblem(const QString& name, const fs::path& folder)
{
    // The longest of the station's file names, its autosave, must fit a folder entry.
    const std::size_t longest = std::size_t(name.toUtf8().size()) + sizeof(".msln.autosave") - 1;
    if (longest > NAME_MAX)
        return common::format("the name is too long: its files would take names of {} bytes, more than {}", longest,
                              NAME_MAX);
    std::error_code ec;
    fs::path existing = folder;
    while (!fs::exists(fs::symlink_status(existing, ec)) && existing.has_relative_path())
        existing = existing.parent_path();
    if (!fs::is_directory(existing, ec))
        return common::format("the folder {} cannot be made: {} is no folder", folder, existing);
    if (::access(existing.c_str(), W_OK | X_OK) != 0)
        return existing == folder ? common::format("the folder {} cannot be written", folder)
                                  : common::format("the folder {} cannot be made", folder);
    return {};
}

// Clears the place of a station about to be made there: only a station
// folder this system made (with its marker, not open anywhere) and a plain
// archive file are removed; anything else refuses before either is touched.
void clearStationPlace(const fs::path& folder, const fs::path& archive)
{
    std::error_code ec;
    const bool folderThere = fs::exists(fs::symlink_status(folder, ec));
    const bool archiveThere = fs::exists(fs::symlink_status(archive, ec));
    if (folderThere) {
        if (!station::WorkingFolder::IsOurs(folder))
            throw std::runtime_error(common::format("{} is not a station folder", folder));
        // Open here, its folder would go from under the program; a lock
        // of another living program keeps the folder below.
        if (const auto owner = station::WorkingFolder::LockOwner(folder); owner && owner->pid == ::getpid())
            throw std::runtime_error(common::format("the station in {} is open; close it first", folder));
    }
    if (archiveThere && !fs::is_regular_file(fs::symlink_status(archive, ec)))
        throw std::runtime_error(common::format("{} is not a station archive", archive));
    if (folderThere) {
        station::WorkingFolder::Remove(folder);
        if (fs::exists(fs::symlink_status(folder, ec)))
            throw std::runtime_error(common::format("{} could not be removed; another program may have it open", folder));
    }
    if (archiveThere)
        fs::remove(archive);
}

QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
}

} // namespace

StatusCode SelectWindow(const QString& id)
{
    QQuickWindow* window = awaitTarget<QQuickWindow>([&] { return scene()->findWindow(id); });
    if (!window)
        return StatusCode::Failed;
    window->requestActivate();
    return StatusCode::OK;
}

StatusCode ClickItem(bool is_left, const QString& id, const QString& text)
{
    // A control is clicked once it has stopped moving: the entries of a
    // menu that has just opened are still being laid out, and a click at
    // where one was a moment ago meets nothing.
    QQuickItem* seen = nullptr;
    QRectF seenAt;
    const auto settled = [&](QQuickItem* item) {
        if (!clickable(item))
            return false;
        const QRectF at = item->mapRectToScene(item->clipRect());
        const bool still = item == seen && at == seenAt && !at.isEmpty();
        seen = item;
        seenAt = at;
        return still;
    };
    QQuickItem* item = awaitTarget<QQuickItem>([&] { return scene()->findItem(id, text); }, settled);
    if (!item)
        return StatusCode::Failed;
    return click(item, item->window(), is_left);
}

StatusCode CloseMainWindow()
{
    QQuickItem* button = awaitTarget<QQuickItem>(
        [] { return scene()->findItem(QStringLiteral("closeWindowButton"), QString()); },
        [](QQuickItem* item) { return item->window() != nullptr; });
    if (!button)
        return StatusCode::Failed;
    QQuickWindow* window = button->window();
    const QWindow* modal = QGuiApplication::modalWindow();
    if (clickable(button) && reachableAtCentre(button) && (!modal || modal == window))
        return click(button, window, true);
    // A click would meet the dialog over the button, not the button.
    window->close();
    return StatusCode::OK;
}

StatusCode RenameItem(const QString& newName, const QString& id, const QString& text)
{
    if (const StatusCode code = ClickItem(false, id, text); code != StatusCode::OK)
        return code;
    if (const StatusCode code = ClickItem(true, QStringLiteral("renameMenuItem")); code != StatusCode::OK)
        return code;
    return EnterText(newName, QStringLiteral("renameTextInput"));
}

StatusCode ClickGridItem(const QString& gridId, const QString& text)
{
    QPointer<QQuickItem> view = awaitTarget<QQuickItem>([&] { return scene()->findItem(gridId, QString()); });
    if (!view || !view->inherits("QQuickGridView"))
        return StatusCode::Failed;
    QAbstractItemModel* model = modelOf(view);
    if (!model)
        return StatusCode::Failed;
    const int row = find_f(*model, text);
    if (row < 0)
        return StatusCode::Failed;
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Qt::AutoConnection, Q_ARG(int, row), Q_ARG(int, 1));
    QTest::qWait(300);
    if (!view)
        return StatusCode::Failed;
    QQuickItem* cell = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Qt::AutoConnection, Q_RETURN_ARG(QQuickItem*, cell),
                              Q_ARG(int, row));
    if (!cell || !cell->window())
        return StatusCode::Failed;
    return click(cell, cell->window(), true);
}

StatusCode ClickMenuItem(const QString& menuId, QList<QVariant>&& path)
{
    const QPointer<QWindow> window = QGuiApplication::focusWindow();
    if (!window)
        return StatusCode::NoWindow;
    QPointer<QObject> menu = awaitTarget<QObject>([&] { return scene()->findMenu(menuId); });
    if (!menu || path.isEmpty())
        return StatusCode::Failed;
    while (!path.isEmpty()) {
        const QString text = path.first().toString();
        if (!menu || !findf(menu, text)) {
            AppLogger::inst().error(
                QStringLiteral("Did not find menu item %1 of menu %2").arg(text, menuId).toStdString());
            return StatusCode::Failed;
        }
        // A menu that has just popped up is still being laid out: its entry
        // is clicked once it is shown, enabled, still, done opening and the
        // one a click at its centre reaches.
        QQuickItem* seen = nullptr;
        QRectF seenAt;
        const auto ready = [&](QQuickItem* entry) {
            const QVariant opened = menu ? menu->property("opened") : QVariant();
            if (!clickable(entry) || (opened.isValid() && !opened.toBool()))
                return false;
            const QRectF at = entry->mapRectToScene(entry->clipRect());
            const bool still = entry == seen && at == seenAt && !at.isEmpty();
            seen = entry;
            seenAt = at;
            return still && reachableAtCentre(entry);
        };
        QQuickItem* entry = awaitTarget<QQuickItem>([&] { return menu ? findf(menu, text) : nullptr; }, ready);
        if (!entry) {
            AppLogger::inst().error(
                QStringLiteral("Menu item %1 of menu %2 never came to rest where a click reaches it")
                    .arg(text, menuId)
                    .toStdString());
            return StatusCode::Failed;
        }
        // Taken before the click: the entry's action may close its menu and
        // delete both while the click processes events.
        const QPointer<QQuickItem> clicked = entry;
        const bool triggers = entry->metaObject()->indexOfSignal("triggered()") >= 0;
        QSignalSpy triggered(entry, SIGNAL(triggered()));
        if (!window || click(entry, window, true) != StatusCode::OK)
            return StatusCode::Failed;
        // A click that another entry took is no success.
        if (triggers && triggered.isEmpty() && !(clicked && getf(clicked))) {
            AppLogger::inst().error(
                QStringLiteral("The click on menu item %1 of menu %2 did not reach it").arg(text, menuId).toStdString());
            return StatusCode::Failed;
        }
        QTest::qWait(50);
        menu = clicked ? getf(clicked) : nullptr;
        path.removeFirst();
    }
    return StatusCode::OK;
}

StatusCode ClickTreeItem(bool is_left, const QString& treeId, QList<QVariant>&& path)
{
    const QPointer<QWindow> window = QGuiApplication::focusWindow();
    if (!window)
        return StatusCode::NoWindow;
    QPointer<QQuickItem> view = awaitTarget<QQuickItem>([&] { return scene()->findItem(treeId, QString()); });
    if (!view || !view->inherits("QQuickTreeView"))
        return StatusCode::Failed;
    QPointer<QAbstractItemModel> model = modelOf(view);
    if (!model || path.isEmpty())
        return StatusCode::Failed;
    QModelIndex parent;
    while (!path.isEmpty()) {
        const QString text = path.first().toString();
        QModelIndex match;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (model->data(index, Qt::DisplayRole).toString() == text) {
                match = index;
                break;
            }
        }
        if (!match.isValid())
            return StatusCode::Failed;
        parent = match;
        path.removeFirst();
    }
    // A persistent index follows the row through the layout changes of expanding.
    const QPersistentModelIndex target(parent);
    QMetaObject::invokeMethod(view, "expandToIndex", Qt::AutoConnection, Q_ARG(QModelIndex, target));
    QMetaObject::invokeMethod(view, "forceLayout");
    QTest::qWait(300);
    if (!view || !target.isValid())
        return StatusCode::Failed;
    positionViewAtRow(view, cellAtIndex(view, target).y());
    QTest::qWait(300);
    if (!view || !target.isValid())
        return StatusCode::Failed;
    QQuickItem* cell = nullptr;
    QMetaObject::invokeMethod(view, "itemAtCell", Qt::AutoConnection, Q_RETURN_ARG(QQuickItem*, cell),
                              Q_ARG(QPoint, cellAtIndex(view, target)));
    if (!cell || !window || click(cell, window, is_left) != StatusCode::OK)
        return StatusCode::Failed;
    QTest::qWait(50);
    return StatusCode::OK;
}

StatusCode EnterText(const QString& text, const QString& id)
{
    QQuickItem* input = awaitTarget<QQuickItem>([&] { return scene()->findItem(id, QString()); });
    if (!input)
        return StatusCode::Failed;
    // An input without these methods takes no text: that is a failure, not success.
    if (!QMetaObject::invokeMethod(input, "clear"))
        return StatusCode::Failed;
    if (!QMetaObject::invokeMethod(input, "insert", Qt::AutoConnection, Q_ARG(int, 0), Q_ARG(QString, text)))
        return StatusCode::Failed;
    return StatusCode::OK;
}

QString TestGetPath(const QString& name)
{
    const QString install = qEnvironmentVariable("VANTREL_INSTALL_PATH");
    if (install.isEmpty())
        return name;
    if (name.endsWith(QLatin1String("korvelle")))
        return install + QStringLiteral("/bin/korvelle");
    if (name.endsWith(QLatin1String("vantrel.rsc")))
        return install + QStringLiteral("/bin/vantrel.rsc");
    if (name.endsWith(QLatin1String("temp"))) {
        QDir folder(install + QStringLiteral("/../test_output/temp"));
        folder.mkpath(QStringLiteral("."));
        return QDir::cleanPath(folder.absolutePath());
    }
    if (name.endsWith(QLatin1String("case")))
        return QDir::cleanPath(QDir(install + QStringLiteral("/../case")).absolutePath());
    if (name.endsWith(QLatin1String("libgammaray.dll")))
        return install + QStringLiteral("/bin/libgammaray.dll");
    if (name.endsWith(QLatin1String("libgammaray.so")))
        return install + QStringLiteral("/lib/libgammaray.so");
    return {};
}

QString DefaultWorkspaceFolder()
{
    return QString::fromStdWString((common::GetHomeDir() / ".local/share/korvelle/temp").wstring());
}

StatusCode CreateStation(const QString& name)
{
    if (!isPlainName(name))
        return StatusCode::Failed;
    const QString ws = TestGetPath(DefaultWorkspaceFolder());
    if (const std::string problem = stationPlaceProblem(name, fs::path(ws.toStdWString())); !problem.empty()) {
        AppLogger::inst().error(common::format("Cannot create the station {}: {}", name.toStdString(), problem));
        return StatusCode::Failed;
    }
    const fs::path stationPath = fs::path(ws.toStdWString()) / fs::path(name.toStdWString());
    fs::path archive = stationPath;
    archive += ".msln";
    try {
        clearStationPlace(stationPath, archive);
    } catch (const std::exception& error) {
        AppLogger::inst().error(common::format("Cannot create the station {}: {}", name.toStdString(), error.what()));
        return StatusCode::Failed;
    }
    const fs::path stationSdfPath = stationPath / "station.sdf";

    VERIFY_STEP(StatusCode::OK == SelectWindow("root"));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "fileMenuPane_MenuItem", "Create new station"));
    VERIFY_STEP(StatusCode::OK == EnterText(name, "stationNameInput"));
    VERIFY_STEP(StatusCode::OK == EnterText(ws, "workspacePathInput"));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "createButton"));
    VERIFY_STEP(std::filesystem::exists(stationSdfPath));
    return StatusCode::OK;
}

StatusCode ImportManipulator(const QString& family, const QString& manipulator)
{
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "toolBarBtn", "importRobot"));
    VERIFY_STEP(StatusCode::OK == ClickGridItem("robotModelGrid", family));
    VERIFY_STEP(StatusCode::OK == SelectWindow("actionDialog"));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "modelBox"));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "listBox_Item", manipulator));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "importManipulatorBtn"));
    VERIFY_STEP(StatusCode::OK == SelectWindow("root"));
    return StatusCode::OK;
}

StatusCode ImportTool(const QString& tool)
{
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "toolBarBtn", "importTool"));
    VERIFY_STEP(StatusCode::OK == ClickGridItem("toolModelGrid", tool));
    VERIFY_STEP(StatusCode::OK == SelectWindow("actionDialog"));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "importToolBtn"));
    VERIFY_STEP(StatusCode::OK == SelectWindow("root"));
    return StatusCode::OK;
}

StatusCode CreateAssembly(const QString& name)
{
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "menuTabButton", "Modeling"));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "toolBarBtn", "createAssembly"));
    VERIFY_STEP(StatusCode::OK == SelectWindow("actionDialog"));
    if (!name.isEmpty())
        VERIFY_STEP(StatusCode::OK == EnterText(name, "createAssemblyPane_name"));
    VERIFY_STEP(StatusCode::OK == ClickItem(true, "createAssemblyPane_createBtn"));
    VERIFY_STEP(StatusCode::OK == SelectWindow("root"));
    return StatusCode::OK;
}

StatusCode GrabCurrentWindow(QString& file)
{
    QQuickWindow* window = scene()->currentWindow();
    if (!window || !window->isVisible())
        return StatusCode::NoWindow;
    const QImage image = window->grabWindow();
    if (image.isNull()) {
        AppLogger::inst().error("The window gave no picture to save");
        return StatusCode::Failed;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                           + QStringLiteral("/Screenshots");
    if (!QDir().mkpath(folder)) {
        AppLogger::inst().error(common::format("Cannot make the folder {}", folder.toStdString()));
        return StatusCode::Failed;
    }
    // Two pictures within a second keep both.
    const QString stamp = timeStamp();
    QString target = QStringLiteral("%1/%2.png").arg(folder, stamp);
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = QStringLiteral("%1/%2_%3.png").arg(folder, stamp).arg(n);
    try {
        common::writeFileAtomicallyViaPath(fs::path(target.toStdWString()), [&image](const fs::path& temp) {
            if (!image.save(QString::fromStdWString(temp.wstring()), "PNG"))
                throw std::runtime_error("the picture could not be encoded");
        });
    } catch (const std::exception& error) {
        AppLogger::inst().error(common::format("Cannot save {}: {}", target.toStdString(), error.what()));
        return StatusCode::Failed;
    }
    file = target;
    return StatusCode::OK;
}

} // namespace vtl::assist
