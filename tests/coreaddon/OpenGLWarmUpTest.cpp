// OpenGL is readied beside the main window's making: on Mesa's GLX Qt's own
// check is skipped (its answer is known there), and a window made and shown
// after the steps draws its frames on the render thread.
#include "plugins/core/OpenGLWarmUp.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

namespace {

using plugin::core::OpenGLWarmUp;

constexpr const char* kSkipCheck = "QT_OPENGL_NO_SANITY_CHECK";

// Both must hold: the xcb platform plug-in and a QSG_RHI_BACKEND of exactly "opengl"; an unset
// variable counts as no.
bool OpenGLOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && qgetenv("QSG_RHI_BACKEND") == "opengl";
}

TEST(OpenGLWarmUp, OnMesaSkipsQtsCheckAndTheWindowMadeMeanwhileDrawsOnItsRenderThread)
{
    if (!OpenGLOnX11())
        GTEST_SKIP() << "no X display with the OpenGL back end";
    // qgetenv gives a null array for an unset variable, so isNull() later tells whether there is a
    // value to put back.
    const QByteArray before = qgetenv(kSkipCheck);
    qunsetenv(kSkipCheck);
    OpenGLWarmUp openGL;
    openGL.start();
    if (!openGL.mesa()) {
        openGL.finish();
        GTEST_SKIP() << "the display's GLX is not Mesa's";
    }
    EXPECT_EQ(qgetenv(kSkipCheck), "1");

    openGL.beforeWindow();
    QQuickWindow window;
    window.resize(120, 80);
    openGL.finish();
    // The spy is in place before show(), so the first frame cannot slip past it.
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    QThread* renderThread = nullptr;
    // Direct, so the lambda runs on the thread that emits the signal; a queued call would run on
    // the window's own thread and record that one instead.
    QObject::connect(&window, &QQuickWindow::beforeRendering, &window,
                     [&] { renderThread = QThread::currentThread(); }, Qt::DirectConnection);
    window.show();
    EXPECT_TRUE(frames.wait(20000));
    EXPECT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    EXPECT_TRUE(QOpenGLContext::supportsThreadedOpenGL());
    // Null means no frame began, and would pass the comparison below.
    EXPECT_NE(renderThread, nullptr);
    EXPECT_NE(renderThread, QThread::currentThread());
    window.hide();
    if (!before.isNull())
        qputenv(kSkipCheck, before);
}

TEST(OpenGLWarmUp, LeavesAUsersOwnChoiceOfQtsCheckAsItIs)
{
    if (!OpenGLOnX11())
        GTEST_SKIP() << "no X display with the OpenGL back end";
    const QByteArray before = qgetenv(kSkipCheck);
    // Neither unset nor "1", so an overwrite by the steps would show in the last check.
    qputenv(kSkipCheck, "chosen");
    OpenGLWarmUp openGL;
    openGL.start();
    // Expected even on a Mesa display, since the variable was already set.
    EXPECT_FALSE(openGL.mesa());
    openGL.beforeWindow();
    openGL.finish();
    EXPECT_EQ(qgetenv(kSkipCheck), "chosen");
    if (before.isNull())
        qunsetenv(kSkipCheck);
    else
        qputenv(kSkipCheck, before);
}

TEST(OpenGLWarmUp, DoesNothingWithoutOpenGLOnX11)
{
    // The reverse of the other tests' condition: this one runs just where they skip.
    if (OpenGLOnX11())
        GTEST_SKIP() << "OpenGL on X11";
    const QByteArray before = qgetenv(kSkipCheck);
    OpenGLWarmUp openGL;
    openGL.start();
    openGL.beforeWindow();
    openGL.finish();
    EXPECT_FALSE(openGL.mesa());
    EXPECT_EQ(qgetenv(kSkipCheck), before);
}

}  // namespace
