// Brings `tc`'s window up to date now and returns the grab of `item`: once
// the item's window is on the screen and the events already posted are
// delivered, a grab lays out what waits for layout (a list's rows, a row's
// places), syncs and draws at once. Waiting for the next frame instead sits
// out its whole timeout whenever nothing changed since the last.
function drawn(tc, item) {
    tc.tryVerify(function() { return frames.shown(item) }, 5000, "the window of " + item + " shows")
    tc.wait(0)
    return tc.grabImage(item)
}
