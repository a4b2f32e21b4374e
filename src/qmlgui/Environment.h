#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

class QQuickWindow;

namespace vtl::gui {

class TreeModel;

// The desktop as QML needs it: the main window's pixel ratio, the screens,
// the folders file dialogs start in, checks of file names before saving, and
// the requests to close the station or quit. The application shell creates
// the one instance with Init() before the GUI library starts and hands it the
// main window with init(). GUI thread only, except renderSuspended.
class Environment : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double devicePixelRatio READ getDevicePixelRatio NOTIFY devicePixelRatioChanged)
    Q_PROPERTY(QString lastOpenedLibraryFolder MEMBER lastOpenedLibraryFolder NOTIFY lastOpenedLibraryFolderChanged)
    Q_PROPERTY(
        QString lastOpenedGeometryFolder MEMBER lastOpenedGeometryFolder NOTIFY lastOpenedGeometryFolderChanged)
    Q_PROPERTY(QString lastSavedCodeFolder MEMBER lastSavedCodeFolder NOTIFY lastSavedCodeFolderChanged)
public:
    enum class InputError {
        None = 0,
        EmptyStation = 1,
        EmptyPath = 2,
        DuplicateStation = 3,
        Invalid = 4,
    };
    Q_ENUM(InputError)

    // A screen's available area, in Qt's screen order.
    struct ScreenArea
    {
        QRect available;
        bool primary = false;
    };
    using ScreenSource = std::function<std::vector<ScreenArea>()>;
    using CursorSource = std::function<QPoint()>;

    static Environment* Instance;
    static void Init();
    static Environment* Get() { return Instance; }

    explicit Environment(QObject* parent = nullptr);
    ~Environment() override;

    // Replaces the desktop's screens and cursor (tests); null restores them.
    void setScreenSource(ScreenSource screens, CursorSource cursor);

    // Once, with the main window: text rendering from the settings, the pixel
    // ratio, the default folders, and closing the station through the queue.
    Q_INVOKABLE void init(QQuickWindow* window);
    Q_INVOKABLE vtl::gui::Environment::InputError checkInput(const QString& baseFileName, const QString& extension,
                                                             const QString& path);
    // Removes a regular file inside the open station's folder; anything else
    // (a folder, a link, a file elsewhere, no station open) is refused.
    Q_INVOKABLE bool tryDelete(const QString& filePath);
    Q_INVOKABLE QString urlToLocalPath(const QUrl& url);
    Q_INVOKABLE QString urlFromLocalPath(const QString& path);
    Q_INVOKABLE bool exists(const QString& path);
    Q_INVOKABLE QString getFileName(const QUrl& url);
    // Of the screen under the cursor; of the primary screen when none is.
    Q_INVOKABLE int getAvailableWidth();
    Q_INVOKABLE int getAvailableHeight();
    Q_INVOKABLE int getMaxAvailableHeight();
    Q_INVOKABLE int getScreenSize();
    Q_INVOKABLE int getPrimaryAvailableWidth();
    Q_INVOKABLE int getSecondaryAvailableWidth();
    Q_INVOKABLE bool getLibraryDirExists();
    Q_INVOKABLE QString getLanguageString() const;
    // Whether the window system blends a window's clear pixels with what
    // lies under it. Without that (X11 with no compositing manager) a
    // window's transparent parts show black; other platforms always blend.
    Q_INVOKABLE bool displayComposites() const;

    double getDevicePixelRatio() const { return devicePixelRatio; }
    void setLibraryDirExists(bool exists) { libraryDirExists = exists; }

    // While true the 3D view skips drawing its frames; read by the render thread.
    std::atomic<bool> renderSuspended{false};

public slots:
    // Clears the layout and station data trees, except a tree that was loaded
    // again since the close was requested.
    void onCloseStation();

signals:
    void devicePixelRatioChanged(double ratio);
    void closeStation();
    void quitApp();
    void lastOpenedLibraryFolderChanged();
    void lastOpenedGeometryFolderChanged();
    void lastSavedCodeFolderChanged();

private:
    // What the trees had been through when a close was requested.
    struct CloseRequest
    {
        QHash<const TreeModel*, quint64> resets;
    };
    void noteCloseRequest();
    void watch(TreeModel* tree);
    std::vector<ScreenArea> screens() const;
    // The screen under the cursor, else the primary one; empty without screens.
    QRect cursorScreen() const;

    QQuickWindow* window = nullptr;
    double devicePixelRatio = 1.0;
    bool libraryDirExists = true;
    QString lastOpenedLibraryFolder;
    QString lastOpenedGeometryFolder;
    QString lastSavedCodeFolder;

    bool closing = false;
    std::deque<CloseRequest> closeRequests;
    QHash<const TreeModel*, quint64> treeResets;
    ScreenSource screenSource;
    CursorSource cursorSource;
};

} // namespace vtl::gui
