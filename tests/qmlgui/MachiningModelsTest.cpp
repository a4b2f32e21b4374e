/*
 * Checks the settings models behind the machining panels: which signals a setter sends, in which
 * order, and what it stores. The range, direction and drive models announce every write, even of
 * an equal value, and take values without checking them. Their tests record signal names in order
 * and compare whole sequences, so an extra or doubled signal fails too. The trim boundary model is
 * fed by clicks on the shared mouse handler instead, and a Qt model tester watches its row
 * changes.
 */
#include "SignalOrder.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/IsoDirectionOrderModel.h"
#include "qmlgui/model/MachiningRangeModel.h"
#include "qmlgui/model/TrimBoundaryModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::SignalOrder;
using vtl::gui::DriveSettingsModel;
using vtl::gui::IsoDirectionOrderModel;
using vtl::gui::MachiningRangeModel;
using Names = std::vector<std::string>;
using Iso = IsoDirectionOrderModel::IsoType;

// One setter call with the signals expected from it, in order of emission. The setter is a
// function of the model, so one table can run against a model in different states.
template <typename Model>
struct SetterCase
{
    const char* what;
    std::function<void(Model&)> set;
    Names emitted;
};

// Runs each setter twice: an equal value announces again.
template <typename Model>
void expectSignals(Model& model, const std::vector<SetterCase<Model>>& cases)
{
    // Recording starts here, so signals from earlier set-up are not seen. Each take() must also
    // empty the record, or the second round would find the names of the first as well.
    SignalOrder order(&model);
    for (const auto& c : cases) {
        for (int round = 0; round < 2; ++round) {
            c.set(model);
            EXPECT_EQ(order.take(), c.emitted) << c.what << " round " << round;
        }
    }
}

TEST(MachiningRangeModel, EverySetterStoresAndAnnouncesItsRange)
{
    MachiningRangeModel model;
    EXPECT_FALSE(model.usePercentageMode());
    EXPECT_EQ((std::vector<double>{model.startCut(), model.endCut(), model.startStep(), model.endStep()}),
              (std::vector<double>{0, 0, 0, 0}));
    // Percent values are fractions from 0 to 1, so the default covers the whole range even though
    // the absolute bounds are all 0.
    EXPECT_EQ((std::vector<double>{model.startCutPer(), model.endCutPer(), model.startStepPer(), model.endStepPer()}),
              (std::vector<double>{0, 1, 0, 1}));

    // The order counts: first the bound's own signal, then that of its range, and last the request
    // to compute the curve again. A percent setter sends the same three names as its absolute
    // twin.
    const Names cut{"startCutChanged", "cutRangeChanged", "regenerateProcessCurve"};
    const Names endCut{"endCutChanged", "cutRangeChanged", "regenerateProcessCurve"};
    const Names step{"startStepChanged", "stepRangeChanged", "regenerateProcessCurve"};
    const Names endStep{"endStepChanged", "stepRangeChanged", "regenerateProcessCurve"};
    using M = MachiningRangeModel;
    expectSignals<M>(model, {
        {"startCut", [](M& m) { m.setStartCut(5); }, cut},
        {"startCutPer", [](M& m) { m.setStartCutPer(0.2); }, cut},
        {"endCut", [](M& m) { m.setEndCut(-4); }, endCut},
        {"endCutPer", [](M& m) { m.setEndCutPer(0.8); }, endCut},
        {"startStep", [](M& m) { m.setStartStep(9); }, step},
        {"startStepPer", [](M& m) { m.setStartStepPer(0.9); }, step},
        {"endStep", [](M& m) { m.setEndStep(3); }, endStep},
        {"endStepPer", [](M& m) { m.setEndStepPer(0.1); }, endStep},
        {"usePercentageMode", [](M& m) { m.setUsePercentageMode(true); },
         {"usePercentageModeChanged", "regenerateProcessCurve"}},
    });
    // Each value lands in its own field, unchecked (negative, start past end).
    const auto& r = model.machiningRange;
    EXPECT_TRUE(r.usePercentage);
    EXPECT_EQ((std::vector<double>{r.startCut, r.endCut, r.startStep, r.endStep}), (std::vector<double>{5, -4, 9, 3}));
    EXPECT_EQ((std::vector<double>{r.startCutPer, r.endCutPer, r.startStepPer, r.endStepPer}),
              (std::vector<double>{0.2, 0.8, 0.9, 0.1}));
    // Through the properties QML writes.
    model.setProperty("endCutPer", 0.5);
    EXPECT_EQ(model.endCutPer(), 0.5);
    // Writing the percent end leaves the absolute end alone; neither is computed from the other.
    EXPECT_EQ(model.endCut(), -4);
}

// Reversing swaps absolute bounds as they are but mirrors the percent ones: 0.25 to 0.5 becomes 1
// - 0.5 = 0.5 to 1 - 0.25 = 0.75. The fractions used have exact binary forms, so they can be
// compared for equality.
TEST(MachiningRangeModel, ReversingSwapsEndsWithoutARangeSignal)
{
    MachiningRangeModel model;
    model.setStartCut(2);
    model.setEndCut(7);
    model.setStartCutPer(0.25);
    model.setEndCutPer(0.5);
    model.setStartStep(1);
    model.setEndStep(4);
    model.setStartStepPer(0.125);
    model.setEndStepPer(0.5);
    // A listener connected afterwards sees the values, no range signal.
    QSignalSpy cutRange(&model, &MachiningRangeModel::cutRangeChanged);
    QSignalSpy regenerate(&model, &MachiningRangeModel::regenerateProcessCurve);
    SignalOrder order(&model);

    model.reverseCutParam();
    // Only the two bound signals come. The range signal and the curve request normally follow each
    // of them, so the reversal has to hold that chain back while it writes.
    EXPECT_EQ(order.take(), (Names{"startCutChanged", "endCutChanged"}));
    EXPECT_EQ((std::vector<double>{model.startCut(), model.endCut(), model.startCutPer(), model.endCutPer()}),
              (std::vector<double>{7, 2, 0.5, 0.75}));
    model.reverseStepParam();
    EXPECT_EQ(order.take(), (Names{"startStepChanged", "endStepChanged"}));
    EXPECT_EQ((std::vector<double>{model.startStep(), model.endStep(), model.startStepPer(), model.endStepPer()}),
              (std::vector<double>{4, 1, 0.5, 0.875}))
        << "the kept part measured from the other end";
    EXPECT_EQ(cutRange.count(), 0);
    EXPECT_EQ(regenerate.count(), 0);
    EXPECT_FALSE(model.usePercentageMode());

    // The links are back, once each.
    model.setStartCut(1);
    // A chain restored twice would show its names twice here, and one not restored would end after
    // the first name.
    EXPECT_EQ(order.take(), (Names{"startCutChanged", "cutRangeChanged", "regenerateProcessCurve"}));
    model.setEndStep(1);
    EXPECT_EQ(order.take(), (Names{"endStepChanged", "stepRangeChanged", "regenerateProcessCurve"}));
}

TEST(MachiningRangeModel, ClearingAutoRegenerateLaterKeepsRegenerating)
{
    MachiningRangeModel model;
    // Set after construction, the flag has no effect on this model, unlike the motion pattern of
    // DriveSettingsModel, which looks at it on every write.
    model.autoRegenerate = false;
    SignalOrder order(&model);
    model.setEndCut(1);
    EXPECT_EQ(order.take(), (Names{"endCutChanged", "cutRangeChanged", "regenerateProcessCurve"}));
}

TEST(IsoDirectionOrderModel, HelpersClassifyAndReverseDirections)
{
    struct Case
    {
        Iso type;
        bool positive, u, v;
        Iso reversed;
    };
    // The last row is a value outside the enumeration: it counts as neither U nor V nor positive,
    // and reversing leaves it as it is, just like None.
    const Case cases[] = {
        {Iso::PositiveV, true, false, true, Iso::NegativeV},  {Iso::NegativeV, false, false, true, Iso::PositiveV},
        {Iso::PositiveU, true, true, false, Iso::NegativeU},  {Iso::NegativeU, false, true, false, Iso::PositiveU},
        {Iso::None, false, false, false, Iso::None},          {Iso(17), false, false, false, Iso(17)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsoDirectionOrderModel::IsPositive(c.type), c.positive) << int(c.type);
        EXPECT_EQ(IsoDirectionOrderModel::IsU(c.type), c.u) << int(c.type);
        EXPECT_EQ(IsoDirectionOrderModel::IsV(c.type), c.v) << int(c.type);
        // Reverse changes its argument in place, so it gets a copy and the table stays intact.
        Iso type = c.type;
        IsoDirectionOrderModel::Reverse(type);
        EXPECT_EQ(type, c.reversed) << int(c.type);
    }
}

TEST(IsoDirectionOrderModel, SettersStoreAnyPairAndAnnounceEveryTime)
{
    IsoDirectionOrderModel model;
    EXPECT_EQ(model.getDirection(), Iso::PositiveU);
    EXPECT_EQ(model.getOrder(), Iso::PositiveV);
    using M = IsoDirectionOrderModel;
    // The order is PositiveV from the start, so its case shows that even the first write of an
    // unchanged value is announced.
    expectSignals<M>(model, {
        {"direction", [](M& m) { m.setDirection(Iso::NegativeV); }, {"directionChanged", "paramsChanged"}},
        {"order", [](M& m) { m.setOrder(Iso::PositiveV); }, {"orderChanged", "paramsChanged"}},
    });
    // Both along V: the model leaves families to the panel.
    EXPECT_EQ(model.getDirection(), Iso::NegativeV);
    EXPECT_EQ(model.getOrder(), Iso::PositiveV);
    // setProperty returns true only when the property exists and takes the enum value, so this
    // also covers the registration that QML relies on.
    EXPECT_TRUE(model.setProperty("order", QVariant::fromValue(Iso::NegativeU)));
    EXPECT_EQ(model.getOrder(), Iso::NegativeU);
}

TEST(DriveSettingsModel, SettersAnnounceAndOnlyThePatternFollowsAutoRegenerate)
{
    DriveSettingsModel model;
    EXPECT_EQ(model.getStepoverType(), DriveSettingsModel::StepoverType::Constant);
    EXPECT_EQ(model.getStepover(), 10.0);
    EXPECT_EQ(model.getMotionPattern(), DriveSettingsModel::MotionPattern::Zig);
    using M = DriveSettingsModel;
    const std::vector<SetterCase<M>> cases{
        {"type", [](M& m) { m.setStepoverType(M::StepoverType::Number); },
         {"stepoverTypeChanged", "regenerateProcessCurve"}},
        {"stepover 0", [](M& m) { m.setStepover(0); }, {"stepoverChanged", "regenerateProcessCurve"}},
        {"stepover -5", [](M& m) { m.setStepover(-5); }, {"stepoverChanged", "regenerateProcessCurve"}},
        {"pattern", [](M& m) { m.setMotionPattern(M::MotionPattern::ZigZag); },
         {"motionPatternChanged", "regenerateProcessCurve"}},
    };
    expectSignals<M>(model, cases);
    // Zero and negative stepovers are stored as given; code that divides by the stepover or loops
    // over it has to guard itself.
    EXPECT_EQ(model.getStepover(), -5);

    model.autoRegenerate = false;
    std::vector<SetterCase<M>> silenced = cases;
    // The pattern case must stay last in the table, because back() picks it. The other setters
    // keep asking for a new curve with the flag cleared.
    silenced.back().emitted = {"motionPatternChanged"};
    expectSignals<M>(model, silenced);
    EXPECT_EQ(model.getMotionPattern(), M::MotionPattern::ZigZag);
}

// Googletest builds a new fixture for each test, so every test starts with an empty model and
// point selection off.
struct TrimBoundary : ::testing::Test
{
    // Goes through the one handler that all models share, as a real click on a face would, so the
    // model must have connected to it by itself.
    void click(float x, float y, float z) { emit vtl::gui::MouseHandler::Get()->facePointClicked(4, 2, x, y, z); }

    vtl::gui::TrimBoundaryModel model;
    // Declared after the model because it takes the model's address and must be destroyed first.
    // In Fatal mode a broken row signal or index stops the whole test program instead of failing
    // one check.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TrimBoundary, TakesClickedPointsOnlyWhileChecked)
{
    click(1, 1, 1);
    EXPECT_EQ(model.rowCount(), 0);

    QSignalSpy checked(&model, &vtl::gui::TrimBoundaryModel::pointSelectionCheckedChanged);
    model.setProperty("pointSelectionChecked", true);
    model.setProperty("pointSelectionChecked", true);
    // Two equal writes give one signal: this property announces real changes only, unlike the
    // setters of the range models.
    EXPECT_EQ(checked.count(), 1);

    std::vector<std::string> order;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        order.push_back("rowsInserted " + std::to_string(first) + "-" + std::to_string(last));
    });
    QObject::connect(&model, &vtl::gui::TrimBoundaryModel::pointsChanged, [&] { order.push_back("pointsChanged"); });
    click(1, 2, 3);
    // The row is already in the model when pointsChanged arrives, so a listener can read the new
    // point at once.
    EXPECT_EQ(order, (std::vector<std::string>{"rowsInserted 0-0", "pointsChanged"}));
    click(12.5f, -3, 1234567);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0)).toString(), "(1, 2, 3)");
    // Coordinates are shown with six significant digits, so 1234567 turns into 1.23457e+06 and the
    // text cannot give the exact point back.
    EXPECT_EQ(model.data(model.index(1)).toString(), "(12.5, -3, 1.23457e+06)");
    // Every role gives the text; a row past the end gives nothing.
    EXPECT_EQ(model.data(model.index(0), Qt::ToolTipRole).toString(), "(1, 2, 3)");
    EXPECT_EQ(model.data(model.index(0), Qt::EditRole).toString(), "(1, 2, 3)");
    EXPECT_FALSE(model.data(model.index(2, 0)).isValid());

    model.setProperty("pointSelectionChecked", false);
    click(7, 7, 7);
    // Switching the selection off stops new points but keeps those already taken.
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(TrimBoundary, ClearingResetsAndAnnouncesEvenWhenEmpty)
{
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy points(&model, &vtl::gui::TrimBoundaryModel::pointsChanged);
    model.clearPoints();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(points.count(), 1);

    model.setProperty("pointSelectionChecked", true);
    click(1, 2, 3);
    model.clearPoints();
    EXPECT_EQ(model.rowCount(), 0);
    // Clearing drops the points only; the selection stays on, so the next click starts a new
    // boundary.
    EXPECT_TRUE(model.property("pointSelectionChecked").toBool());
}

} // namespace
