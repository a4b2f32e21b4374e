#pragma once

#include <thread>

namespace plugin::core {

// Readies the platform's OpenGL for the main window's first frame while the
// window's files load and its objects are made, instead of ahead of the
// window. Only on X11 with the OpenGL back end; elsewhere every step does
// nothing. The main thread calls, in order:
//   start()        before the window's files load;
//   beforeWindow() once they are loaded, before the window is made;
//   finish()       once it is made, before it is shown.
//
// Qt's render loop first asks whether OpenGL draws outside the GUI thread.
// To answer, Qt loads the driver and makes a throw-away context, and blocks
// the window's construction until it has. With Mesa's GLX the answer is
// known (threads are fine since Mesa 17; Debian 12 has 22), so Qt is told to
// skip that check and the driver's loading and set-up runs on a thread of
// its own while the window is made. The thread starts only after the files:
// it holds the dynamic loader for most of its time, which the files' modules
// need. With another GLX vendor, Qt's own check runs on a thread during the
// files' loading, as the only step that needs no window.
class OpenGLWarmUp
{
public:
    OpenGLWarmUp() = default;
    OpenGLWarmUp(const OpenGLWarmUp&) = delete;
    OpenGLWarmUp& operator=(const OpenGLWarmUp&) = delete;
    ~OpenGLWarmUp() = default;

    void start();
    void beforeWindow();
    void finish();

    // Whether start() found Mesa's GLX and had Qt skip its check.
    bool mesa() const { return m_display != nullptr; }

private:
    using QueryExtensionsString = const char* (*)(void* display, int screen);

    std::jthread m_thread;
    void* m_display = nullptr;
    int m_screen = 0;
    QueryExtensionsString m_queryExtensions = nullptr;
};

}  // namespace plugin::core
