#include "plugins/core/OpenGLWarmUp.h"

#include "common/AppLogger.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QOpenGLContext>
#include <QtGui/qguiapplication_platform.h>

#include <cstring>
#include <dlfcn.h>

namespace plugin::core {
namespace {

constexpr int kGlxVendor = 1;  // GLX_VENDOR, without GLX's headers and their macros
constexpr const char* kMesaVendor = "Mesa Project and SGI";
constexpr const char* kSkipCheck = "QT_OPENGL_NO_SANITY_CHECK";

bool openGLOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && qgetenv("QSG_RHI_BACKEND") == "opengl";
}

}  // namespace

void OpenGLWarmUp::start()
{
    if (!openGLOnX11() || m_thread.joinable())
        return;
    // Qt's GLX integration is the one whose check is known; with another
    // chosen (EGL on X11), Qt's own check runs.
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    const bool glx = integration.isEmpty() || integration == "xcb_glx";
    auto* x11 = glx ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    void* display = x11 ? x11->display() : nullptr;
    // Qt's GLX integration links the same library: this handle only adds a
    // reference to it, kept for the process's life as Qt's is.
    void* library = display ? dlopen("libGLX.so.0", RTLD_LAZY | RTLD_LOCAL) : nullptr;
    using GetClientString = const char* (*)(void*, int);
    using DefaultScreen = int (*)(void*);
    const auto clientString = library ? reinterpret_cast<GetClientString>(dlsym(library, "glXGetClientString"))
                                      : nullptr;
    const auto queryExtensions =
        library ? reinterpret_cast<QueryExtensionsString>(dlsym(library, "glXQueryExtensionsString")) : nullptr;
    const auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "XDefaultScreen"));
    const char* vendor = clientString ? clientString(display, kGlxVendor) : nullptr;
    // A user's own choice of the check stays as it is.
    if (queryExtensions && defaultScreen && vendor && std::strcmp(vendor, kMesaVendor) == 0
        && !qEnvironmentVariableIsSet(kSkipCheck)) {
        qputenv(kSkipCheck, "1");
        m_display = display;
        m_screen = defaultScreen(display);
        m_queryExtensions = queryExtensions;
        vtl::AppLogger::inst().info("Mesa's GLX: OpenGL is set up while the main window is made");
        return;
    }
    m_thread = std::jthread([] { QOpenGLContext::supportsThreadedOpenGL(); });
}

void OpenGLWarmUp::beforeWindow()
{
    if (!mesa()) {
        if (m_thread.joinable())
            m_thread.join();
        return;
    }
    if (m_thread.joinable())
        return;
    // What the window's construction loads itself, loaded first: Qt's GLX
    // integration (with the check skipped it makes no context) and the image
    // plug-ins its icons read. Loaded while the thread holds the dynamic
    // loader, they would stall the window's construction instead.
    QOpenGLContext::supportsThreadedOpenGL();
    QImageReader::supportedImageFormats();
    // Sets GLX up on the display: loads the driver and makes its screen,
    // which the window's surface and the render thread's context need.
    m_thread = std::jthread([query = m_queryExtensions, display = m_display, screen = m_screen] {
        query(display, screen);
    });
}

void OpenGLWarmUp::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace plugin::core
