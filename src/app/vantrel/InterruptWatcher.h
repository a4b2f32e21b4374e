#pragma once

namespace vtl {

// Ends the event loop with 0 on SIGINT or SIGTERM. The signal handler only writes a byte
// to a socket pair; the GUI thread reads it and calls QCoreApplication::exit(0).
class InterruptWatcher
{
public:
    // Installs the signal handler; callable before any Qt object exists.
    // An interrupt that arrives before attach() is handled once it is called.
    static bool install();
    // Starts watching on the calling (GUI) thread; needs the application object.
    static void attach();
};

} // namespace vtl
