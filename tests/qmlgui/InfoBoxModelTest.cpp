// The info box follows its 3D point while shown.
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/InfoBoxModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace info_box_model_test {
namespace {

using vtl::gui::InfoBoxModel;

// A view that puts a point at (x + shift, y) and sees nothing with z < 0.
struct Box
{
    Box()
    {
        // The projector holds a pointer to this object, so a Box must stay where it was made.
        // Tests create it in place and don't copy or move it.
        box.setProjector([this](float x, float y, float z, int* px, int* py) {
            // Counted before the depth check, so failed projections count as well.
            ++projections;
            if (z < 0)
                return false;
            *px = int(x) + shift;
            *py = int(y);
            return true;
        });
    }
    InfoBoxModel box;
    int shift = 0;
    int projections = 0;
};

TEST(InfoBoxModel, APointBehindTheCameraChangesNothing)
{
    Box f;
    QSignalSpy moved(&f.box, &InfoBoxModel::posChanged);
    QSignalSpy shown(&f.box, &InfoBoxModel::boxVisibleChanged);
    // z = -1 makes the projector report failure, so neither the position nor the visibility may
    // change.
    f.box.setPos(10, 20, -1);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(f.box.getBoxVisible());

    // The first point that can be seen also shows the box, with no call to setBoxVisible().
    f.box.setPos(10, 20, 1);
    EXPECT_EQ(f.box.getPos(), QPoint(10, 20));
    EXPECT_TRUE(f.box.getBoxVisible());
    f.box.setPos(50, 60, -1);
    EXPECT_EQ(f.box.getPos(), QPoint(10, 20)) << "the box stays where it was";
    EXPECT_TRUE(f.box.getBoxVisible());
}

TEST(InfoBoxModel, CameraMovesReprojectOnlyWhileShown)
{
    Box f;
    f.box.setPos(10, 20, 1);
    f.box.setBoxVisible(false);
    const int before = f.projections;
    // Any re-projection from here on would move the box from x = 10 to 15, so it couldn't go
    // unnoticed.
    f.shift = 5;
    emit vtl::gui::MouseHandler::Get()->cameraMoved();
    // The camera signal is delivered through the event queue. Without this line the count would be
    // unchanged simply because nothing had arrived yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.projections, before) << "hidden: no re-projection";

    QSignalSpy moved(&f.box, &InfoBoxModel::posChanged);
    QSignalSpy shown(&f.box, &InfoBoxModel::boxVisibleChanged);
    f.box.setBoxVisible(true);
    emit vtl::gui::MouseHandler::Get()->cameraMoved();
    EXPECT_EQ(moved.count(), 0) << "camera moves arrive through the queue";
    QCoreApplication::processEvents();
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(shown.count(), 2) << "the explicit show and the re-projection";
    EXPECT_EQ(f.box.getPos(), QPoint(15, 20));
}

TEST(InfoBoxModel, TextAndVisibilityEmitOnEveryCallAndFollowTheBroker)
{
    Box f;
    QSignalSpy text(&f.box, &InfoBoxModel::textChanged);
    QSignalSpy shown(&f.box, &InfoBoxModel::boxVisibleChanged);
    f.box.setText(QStringLiteral("a"));
    // The text is the same as before and the signal is still sent, so listeners must cope with
    // repeats.
    f.box.setText(QStringLiteral("a"));
    f.box.setBoxVisible(false);
    f.box.setBoxVisible(false);
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(shown.count(), 2);

    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // The broker carries text as UTF-8 bytes, and the model must decode it as such.
    emit broker->setInfoBoxText(std::string("Schwei\xc3\x9f"));
    EXPECT_EQ(f.box.getText(), QString::fromUtf8("Schwei\xc3\x9f"));
    // Takes effect at once, without processing events, unlike the camera signal. The point passes
    // through the projector, here with a shift of 0.
    emit broker->setInfoBoxPos(3, 4, 1);
    EXPECT_EQ(f.box.getPos(), QPoint(3, 4));
    emit broker->setInfoBoxVisible(false);
    EXPECT_FALSE(f.box.getBoxVisible());
}

} // namespace
} // namespace info_box_model_test
