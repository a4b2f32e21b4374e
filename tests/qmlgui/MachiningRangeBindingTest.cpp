#include "qmlgui/model/MachiningRangeModel.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using vtl::gui::MachiningRangeModel;

// A QML binding on a bound or on its percent twin must be refreshed by a
// write of either: the two properties share one notification.
TEST(MachiningRangeBinding, EachBoundAndItsPercentTwinShareOneSignal)
{
    MachiningRangeModel model;
    const QMetaObject* meta = model.metaObject();
    for (const char* bound : {"startCut", "endCut", "startStep", "endStep"}) {
        SCOPED_TRACE(bound);
        const QMetaProperty absolute = meta->property(meta->indexOfProperty(bound));
        const QMetaProperty percent =
            meta->property(meta->indexOfProperty((QByteArray(bound) + "Per").constData()));
        ASSERT_TRUE(absolute.isValid() && percent.isValid());
        ASSERT_TRUE(absolute.hasNotifySignal());
        EXPECT_EQ(percent.notifySignalIndex(), absolute.notifySignalIndex());
        EXPECT_EQ(absolute.notifySignal().name(), QByteArray(bound) + "Changed");

        // A QML write of the value already there still announces it.
        const QVariant current = model.property((QByteArray(bound) + "Per").constData());
        QSignalSpy changed(&model, absolute.notifySignal());
        ASSERT_TRUE(model.setProperty((QByteArray(bound) + "Per").constData(), current));
        ASSERT_TRUE(model.setProperty(bound, model.property(bound)));
        EXPECT_EQ(changed.count(), 2);
    }
}

} // namespace
