/*
 * Gives QML desktop facts, file helpers and the station close sequence. init sets the text
 * rendering, pixel ratio and default folders and ties closeStation to two slots: noteCloseRequest
 * stores at once how often each tree has been reset, and onCloseStation later clears the trees
 * whose count is unchanged. The screen size queries go through screens(), so a replaced source
 * affects them together. displayComposites asks the X server instead.
 */
#include "qmlgui/Environment.h"

#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/StationDataModel.h"

#include "esys/PathText.h"
#include "station/Manager.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QQuickWindow>
#include <QtQml/qqml.h>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <xcb/xcb.h>

namespace vtl::gui {

Environment* Environment::Instance = nullptr;

namespace {

std::vector<Environment::ScreenArea> desktopScreens()
{
    std::vector<Environment::ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back({screen->availableGeometry(), screen == primary});
    return areas;
}

// Whether path names a regular file (not a link) inside folder.
bool isRegularFileInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status does not follow links, so a link to a regular file fails here. A missing path
    // fails too.
    if (!fs::is_regular_file(fs::symlink_status(path, error)))
        return false;
    // Resolves links in the folder part, so a linked folder that leads out of the base is seen
    // where it really lies.
    const fs::path parent = fs::canonical(fs::absolute(path, error).parent_path(), error);
    if (error)
        return false;
    const fs::path base = fs::canonical(folder, error);
    if (error)
        return false;
    // A file directly in the base gives ".", one in its subfolder img gives "img", and one in a
    // sibling folder gives "../other", which is refused.
    const fs::path relative = parent.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

void Environment::Init()
{
    Instance = new Environment;
}

Environment::Environment(QObject* parent) : QObject(parent)
{
    // Widgets that only read the enumeration import it from their own module;
    // registering again on each construction replaces nothing.
    qmlRegisterType<Environment>("vantrel.widget", 1, 0, "Environment");
}

Environment::~Environment()
{
    // QML can create further instances of the registered type; destroying one of those must leave
    // the shared pointer alone.
    if (Instance == this)
        Instance = nullptr;
}

void Environment::setScreenSource(ScreenSource screens, CursorSource cursor)
{
    screenSource = std::move(screens);
    cursorSource = std::move(cursor);
}

void Environment::init(QQuickWindow* mainWindow)
{
    // qFatal ends the program, so the code below can rely on the window.
    if (!mainWindow)
        qFatal("Error: Environment should be initialed with a quick window.");
    window = mainWindow;

    // Any value but "native" selects Qt's own rendering. The setting applies to text items created
    // after this call.
    const QString textRender = ReadSettingWithDefault(QStringLiteral("gl_text_render_type"), QStringLiteral("qt"));
    QQuickWindow::setTextRenderType(textRender == QLatin1String("native") ? QQuickWindow::NativeTextRendering
                                                                          : QQuickWindow::QtTextRendering);

    devicePixelRatio = window->devicePixelRatio();
    emit devicePixelRatioChanged(devicePixelRatio);

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    lastOpenedLibraryFolder = documents;
    emit lastOpenedLibraryFolderChanged();
    lastOpenedGeometryFolder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    emit lastOpenedGeometryFolderChanged();
    // Only the path is set; the folder is not created here.
    lastSavedCodeFolder = documents + QStringLiteral("/Vantrel/snippets");
    emit lastSavedCodeFolderChanged();

    // Records that the connections exist, not that a close is running. A second init would
    // otherwise connect twice and note each close twice.
    if (!closing) {
        closing = true;
        // The request is noted at once, the clearing runs from the event loop
        // after the emitting code has returned.
        connect(this, &Environment::closeStation, this, &Environment::noteCloseRequest, Qt::DirectConnection);
        connect(this, &Environment::closeStation, this, &Environment::onCloseStation, Qt::QueuedConnection);
    }
}

void Environment::watch(TreeModel* tree)
{
    // A second connection to the same tree would count each reset twice.
    if (!tree || treeResets.contains(tree))
        return;
    treeResets.insert(tree, 0);
    connect(tree, &QAbstractItemModel::modelReset, this, [this, tree] { ++treeResets[tree]; });
    // The key is a bare address. Removing it lets a later tree at the same address be watched from
    // 0 instead of passing for the old one.
    connect(tree, &QObject::destroyed, this, [this, tree] { treeResets.remove(tree); });
}

void Environment::noteCloseRequest()
{
    // Watching has to begin before the snapshot: an open in the same handler may reset the trees
    // before the queued slot runs, and that reset must be counted.
    watch(gLayoutModel);
    watch(gStationDataModel);
    // Stores a copy of the counts, which later resets do not touch.
    closeRequests.push_back({treeResets});
}

void Environment::onCloseStation()
{
    // Called directly (not through the signal) it clears unconditionally.
    CloseRequest request;
    const bool requested = !closeRequests.empty();
    if (requested) {
        // Requests are taken oldest first, in the order in which the queued calls arrive.
        request = std::move(closeRequests.front());
        closeRequests.pop_front();
    }
    // A close followed by an open in one handler: the trees the open loaded
    // are not the closed station's.
    const auto clear = [&](TreeModel* tree) {
        if (!tree)
            return;
        // If a tree had 4 resets at the request and has 5 now, it was loaded again and stays; one
        // still at 4 is cleared.
        if (requested && request.resets.value(tree) != treeResets.value(tree))
            return;
        tree->clearModel();
    };
    clear(gLayoutModel);
    clear(gStationDataModel);
}

Environment::InputError Environment::checkInput(const QString& baseFileName, const QString& extension,
                                                const QString& path)
{
    // The first failing test decides the answer, so an empty name is reported even if the path is
    // empty as well.
    if (baseFileName.isEmpty())
        return InputError::EmptyStation;
    // Must come before the folder test, because QDir takes an empty path as the current directory.
    if (path.isEmpty())
        return InputError::EmptyPath;
    if (!QDir(path).exists())
        return InputError::Invalid;
    // The extension is appended as given, so the caller supplies its dot.
    if (QFile::exists(path + QDir::separator() + baseFileName + extension))
        return InputError::DuplicateStation;
    return InputError::None;
}

bool Environment::tryDelete(const QString& filePath)
{
    // Without an open station there is no folder to hold the file against.
    if (filePath.isEmpty() || !station::IsOpen())
        return false;
    const std::filesystem::path path = ToPath(filePath);
    if (!isRegularFileInside(path, GetStationFile().parent_path()))
        return false;
    // Still false when the file system refuses the removal.
    return QFile::remove(filePath);
}

QString Environment::urlToLocalPath(const QUrl& url)
{
    // Empty for a URL that is not a local file.
    return url.toLocalFile();
}

QString Environment::urlFromLocalPath(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

bool Environment::exists(const QString& path)
{
    return QFile::exists(path);
}

QString Environment::getFileName(const QUrl& url)
{
    // Decodes percent escapes: "my%20part.step" becomes "my part.step".
    return url.fileName(QUrl::FullyDecoded);
}

std::vector<Environment::ScreenArea> Environment::screens() const
{
    // Asked afresh on each call, so a screen plugged in or removed shows up at the next query.
    return screenSource ? screenSource() : desktopScreens();
}

QRect Environment::cursorScreen() const
{
    const auto all = screens();
    const QPoint cursor = cursorSource ? cursorSource() : QCursor::pos();
    for (const ScreenArea& screen : all) {
        // Available areas leave out panels and docks, so a cursor over one matches no screen and
        // the primary one is used.
        if (screen.available.contains(cursor))
            return screen.available;
    }
    for (const ScreenArea& screen : all) {
        if (screen.primary)
            return screen.available;
    }
    // Reached when no screen is marked primary. The empty rectangle has width and height 0.
    return all.empty() ? QRect() : all.front().available;
}

int Environment::getAvailableWidth()
{
    return cursorScreen().width();
}

int Environment::getAvailableHeight()
{
    return cursorScreen().height();
}

int Environment::getMaxAvailableHeight()
{
    // Stays 0 when there are no screens.
    int height = 0;
    for (const ScreenArea& screen : screens())
        height = std::max(height, screen.available.height());
    return height;
}

int Environment::getScreenSize()
{
    return static_cast<int>(screens().size());
}

int Environment::getPrimaryAvailableWidth()
{
    for (const ScreenArea& screen : screens()) {
        if (screen.primary)
            return screen.available.width();
    }
    return 0;
}

int Environment::getSecondaryAvailableWidth()
{
    int width = 0;
    for (const ScreenArea& screen : screens()) {
        // With several secondary screens the last in the list wins: widths 1920 and then 1280 give
        // 1280. A lone primary screen gives 0.
        if (!screen.primary)
            width = screen.available.width();
    }
    return width;
}

bool Environment::getLibraryDirExists()
{
    return libraryDirExists;
}

bool Environment::displayComposites() const
{
    // Null without an application object or on a platform other than X11; both end in the answer
    // true below.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    // A compositing manager owns the selection named after the screen it
    // composites (the window manager's convention).
    int display = 0;
    // Stays 0 if the display name cannot be parsed. A display of ":0.1" sets it to 1, and the
    // selection is then _NET_WM_CM_S1.
    int screen = 0;
    if (char* host = nullptr; xcb_parse_display(nullptr, &host, &display, &screen))
        free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for an existing atom only, so the query does not create the name on the server.
    // The reply is allocated by xcb and must be freed here.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // never interned: nobody ever claimed it
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    // Both a failed request and a selection without an owner count as no compositing. The owner
    // field is read before the reply is freed.
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}

QString Environment::getLanguageString() const
{
    // Reads the settings on each call, so nothing cached here can go stale.
    return VantrelSettings().value(QStringLiteral("language")).toString();
}

} // namespace vtl::gui

#include "moc_Environment.cpp"
