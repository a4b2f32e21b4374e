// How the view item schedules the frames that scene changes ask for while a
// window frame is on its way to the screen. The window is never shown, so
// only the frames the test reports take place.
#include "broker/SignalBroker.h"
#include "qmlgui/OgreItem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <private/qquickitem_p.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace ogre_item_pacing_test {
namespace {

using vtl::gui::OgreItem;

struct View {
    View()
    {
        item.setSize(QSizeF(200, 100));
        item.setParentItem(window.contentItem());
    }
    // Whether the item asked for a frame (its content is marked for the next
    // synchronisation, which never comes here).
    bool askedForFrame() const
    {
        return QQuickItemPrivate::get(&item)->dirtyAttributes & QQuickItemPrivate::Content;
    }
    // Forgets what setting the item up marked.
    void forgetAsked() { QQuickItemPrivate::get(&item)->dirtyAttributes = 0; }
    // Longer than one display interval, so that the next frame may start at once.
    int displayIntervalMs() const
    {
        const qreal rate = window.screen() ? window.screen()->refreshRate() : 0;
        return rate > 1 ? int(1000 / rate) + 1 : 17;
    }
    QQuickWindow window;
    OgreItem item;
};

} // namespace

TEST(OgreItemPacing, AChangeDuringAFrameInFlightWaitsUntilTheQueuedSwapReport)
{
    View view;
    ASSERT_FALSE(view.item.frameWaiting());
    view.forgetAsked();
    QElapsedTimer began;
    began.start();
    emit view.window.beforeSynchronizing();
    vtl::broker::SignalBroker::updateScene();
    EXPECT_FALSE(view.askedForFrame()) << "held while the frame is drawn";
    EXPECT_TRUE(view.item.frameWaiting());
    // Past a display interval (but well within the guard): still held.
    QTest::qWait(std::max(30, 2 * view.displayIntervalMs()));
    // A machine that stalled this long let the guard end the wait: nothing
    // is left to tell then.
    if (began.elapsed() >= 150)
        GTEST_SKIP() << "the wait took " << began.elapsed() << " ms, near the frame guard";
    EXPECT_FALSE(view.askedForFrame()) << "held until the frame reaches the screen";

    emit view.window.frameSwapped();
    // The report reaches the item through its event queue, after the pacer
    // has seen the frame out; then the change is asked for at once.
    EXPECT_FALSE(view.askedForFrame());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.askedForFrame());
}

TEST(OgreItemPacing, AFrameThatNeverReachesTheScreenHoldsAChangeNoLongerThanTheGuard)
{
    View view;
    view.forgetAsked();
    emit view.window.beforeSynchronizing();
    vtl::broker::SignalBroker::updateScene();
    ASSERT_FALSE(view.askedForFrame());
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.askedForFrame(); }, 5000)) << "the guard timer lets the change go";
}

} // namespace ogre_item_pacing_test
