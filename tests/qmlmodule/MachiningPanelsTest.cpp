// The machining range, drive settings and curve direction panels in the main
// window's action dialog over the GUI library's own models: clicks and keys
// as a user gives them, and every write and rebuild request the models see.
#include "CorePluginHost.h"
#include "Screenshots.h"

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/IsoDirectionOrderModel.h"
#include "qmlgui/model/MachiningRangeModel.h"
#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUrl>

namespace {

using testsupport::FindItem;
using vtl::gui::DriveSettingsModel;
using vtl::gui::IsoDirectionOrderModel;
using vtl::gui::MachiningRangeModel;
using IsoType = IsoDirectionOrderModel::IsoType;

// Works on the pane's real models, so a test can drive either side: user input through the dialog
// window, or the owner's writes straight on the model. The pointers to pane and models are filled
// by open(), which a test must call first.
class MachiningPanels : public moduletest::CorePluginHost {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startCore());
        dialog = actionDialog();
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no dialog. Closing it before
        // the base class shuts the core down lets the pane go while its host still exists.
        if (dialog)
            QMetaObject::invokeMethod(dialog, "close");
        CorePluginHost::TearDown();
    }

    // Opens the panels' pane in the action dialog as a pane's opener does.
    void open(const QVariantMap& properties = {})
    {
        const QString url = QUrl::fromLocalFile(QStringLiteral(MODULE_TEST_DATA_DIR "/MachiningPanels.qml")).toString();
        QVariant ignored;
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "openPane", Q_RETURN_ARG(QVariant, ignored),
                                              Q_ARG(QVariant, url), Q_ARG(QVariant, QVariantList{}),
                                              Q_ARG(QVariant, properties)));
        // The pane's root item is read back from the dialog, and the models from the pane's
        // properties. The casts to the concrete model classes give typed access to their setters
        // and signals; a wrong type gives null and fails the assertion below.
        pane = qobject_cast<QQuickItem*>(dialog->property("loaderItem").value<QObject*>());
        ASSERT_NE(pane, nullptr);
        range = qobject_cast<MachiningRangeModel*>(pane->property("rangeModel").value<QObject*>());
        drive = qobject_cast<DriveSettingsModel*>(pane->property("driveModel").value<QObject*>());
        iso = qobject_cast<IsoDirectionOrderModel*>(pane->property("isoModel").value<QObject*>());
        ASSERT_TRUE(range && drive && iso);
        // Keys typed later go to this window, so it asks for activation, and clicks need it
        // exposed.
        dialog->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
    }

    // Looks for the item inside its named panel, so equal names in two panels don't clash. A miss
    // is recorded as a failure but still returns null; click, type and shown cope with that, while
    // a caller using the result directly would crash.
    QQuickItem* item(const char* panel, const char* name) const
    {
        QQuickItem* owner = FindItem(pane, QString::fromLatin1(panel));
        QQuickItem* found = owner ? FindItem(owner, QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << panel << "/" << name;
        return found;
    }

    // The field of a spin box row, as a user reads it.
    QString shown(const char* panel, const char* name) const
    {
        QQuickItem* box = item(panel, name);
        return box ? box->property("text").toString() : QString();
    }

    void click(QQuickItem* target)
    {
        // An ASSERT here ends click() alone and not the test that called it. The visibility check
        // matters because a click at a hidden item's place would land on whatever is shown there.
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible());
        QTest::mouseClick(dialog, Qt::LeftButton, {},
                          target->mapToScene(target->boundingRect().center()).toPoint());
        QCoreApplication::processEvents();
    }

    // Clears a spin box, types `text` with keys and confirms it with Return.
    void type(QQuickItem* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        // Focus comes first, since the keys are sent to the window and reach the item that has the
        // focus. Clearing the box keeps the new text from being added to the old one.
        ASSERT_TRUE(QMetaObject::invokeMethod(box, "setFocus"));
        ASSERT_TRUE(QMetaObject::invokeMethod(box, "clear"));
        // Each character is reduced to Latin-1, so this helper suits digits, signs and plain
        // letters but not Chinese text.
        for (QChar c : text)
            QTest::keyClick(dialog, c.toLatin1());
        QTest::keyClick(dialog, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Opens a list box and picks the entry shown as `text`, as a user does.
    void pick(QQuickItem* list, const QString& text)
    {
        ASSERT_NE(list, nullptr);
        click(list);
        QObject* popup = list->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        // The popup must have finished opening; during the transition its entries may still move
        // away from the point that is clicked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
        QQuickItem* entry = nullptr;
        // The entry is searched from the window's content item because an open popup isn't a child
        // of its list box. It also needs a width, as an entry not yet laid out has no useful
        // centre to click.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            entry = FindItem(dialog->contentItem(), text);
            return entry && entry->isVisible() && entry->width() > 0;
        }));
        click(entry);
        // Waits until the popup is gone, so that it can't catch the test's next click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
    }

    // Pictures are taken on xcb alone; on other platforms this is just a short wait, so no check
    // may depend on the file.
    void grab(const QString& name)
    {
        QTest::qWait(50);
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            EXPECT_FALSE(moduletest::SaveGrab(dialog->grabWindow(), name).isEmpty());
    }

    QQuickWindow* dialog = nullptr;
    QQuickItem* pane = nullptr;
    MachiningRangeModel* range = nullptr;
    DriveSettingsModel* drive = nullptr;
    IsoDirectionOrderModel* iso = nullptr;
};

// Reads the colour of a radio button's face as upper-case hex, such as "#303030" for the checked
// button and "#535353" for the other. A missing button or face gives an empty string, so the
// comparison fails instead of crashing.
QString fill(QQuickItem* radio)
{
    auto* face = radio ? radio->property("contentItem").value<QQuickItem*>() : nullptr;
    return face ? face->property("color").value<QColor>().name(QColor::HexRgb).toUpper() : QString();
}

TEST_F(MachiningPanels, Range_ShowsTheFormInForce_AndEveryModeClickWritesTheMode)
{
    open();
    // Both spies start after the pane is open, so signals sent while it was being set up aren't
    // counted.
    QSignalSpy modes(range, &MachiningRangeModel::usePercentageModeChanged);
    QSignalSpy rebuilds(range, &MachiningRangeModel::regenerateProcessCurve);
    const char* offsetRows[] = {"startCutOffset", "endCutOffset", "startStepOffset", "endStepOffset"};
    for (const char* row : offsetRows)
        EXPECT_EQ(shown("machiningRange", row), QStringLiteral("0.00")) << row;
    EXPECT_FALSE(item("machiningRange", "percentageRec")->isVisible());
    EXPECT_EQ(fill(item("machiningRange", "Offset")), QStringLiteral("#303030"));
    EXPECT_EQ(fill(item("machiningRange", "Percentage")), QStringLiteral("#535353"));
    grab(QStringLiteral("machining-panels-offset-mode"));

    // Each form keeps its own limits: nothing is converted.
    range->setStartCut(25);
    click(item("machiningRange", "Percentage"));
    EXPECT_TRUE(range->usePercentageMode());
    const struct {
        const char* row;
        const char* text;
    } percent[] = {{"startCut", "0.00"}, {"endCut", "100.00"}, {"startStep", "0.00"}, {"endStep", "100.00"}};
    // The start cut of 25 mm set above leaves the percentage at 0.00: the two forms are separate
    // values in the model, and changing the mode switches which one is shown.
    for (const auto& p : percent)
        EXPECT_EQ(shown("machiningRange", p.row), QString::fromLatin1(p.text)) << p.row;
    EXPECT_FALSE(item("machiningRange", "offsetRec")->isVisible());
    EXPECT_EQ(fill(item("machiningRange", "Percentage")), QStringLiteral("#303030"));
    EXPECT_EQ(fill(item("machiningRange", "Offset")), QStringLiteral("#535353"));
    grab(QStringLiteral("machining-panels-percentage-mode"));

    // Clicking the checked button must neither uncheck it nor be swallowed. With the first click
    // this makes two mode writes, and the 25 mm limit set before adds the third rebuild.
    click(item("machiningRange", "Percentage"));
    EXPECT_TRUE(range->usePercentageMode());
    EXPECT_TRUE(item("machiningRange", "Percentage")->property("checked").toBool());
    EXPECT_EQ(modes.count(), 2) << "the mode in force is written again";
    EXPECT_EQ(rebuilds.count(), 3) << "one rebuild per mode write and one for the owner's limit";

    // The buttons follow the model whoever changes it.
    range->setUsePercentageMode(false);
    // After several clicks the buttons must still be bound to the model; a click that overwrote
    // the binding would leave Percentage checked here.
    EXPECT_TRUE(item("machiningRange", "Offset")->property("checked").toBool());
    EXPECT_FALSE(item("machiningRange", "Percentage")->property("checked").toBool());
    // The 25 mm from before the mode changes is still there, unconverted.
    EXPECT_EQ(shown("machiningRange", "startCutOffset"), QStringLiteral("25.00"));

    // Without steps only the cut rows of the form in force remain.
    QQuickItem* panel = FindItem(pane, QStringLiteral("machiningRange"));
    panel->setProperty("useStep", false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("machiningRange", "endCutOffsetText")->isVisible());
    // Labels are checked along with their boxes, since hiding just the box would leave a stray
    // text in the panel.
    for (const char* hidden : {"startStepOffsetText", "startStepOffset", "endStepOffsetText", "endStepOffset"})
        EXPECT_FALSE(item("machiningRange", hidden)->isVisible()) << hidden;
}

TEST_F(MachiningPanels, Range_StartsInPercentageMode_WhenTheModelIs)
{
    // The model is already in percentage mode when the panel first shows it, so the buttons and
    // rows must take their state from it without a change signal or a click.
    open({{QStringLiteral("startInPercentage"), true}});
    EXPECT_TRUE(item("machiningRange", "Percentage")->property("checked").toBool());
    EXPECT_FALSE(item("machiningRange", "Offset")->property("checked").toBool());
    EXPECT_TRUE(item("machiningRange", "startCut")->isVisible());
    EXPECT_FALSE(item("machiningRange", "startCutOffset")->isVisible());
}

// The automation finds a control by its QML id, as the object hook reads it.
QQuickItem* itemWithId(QQuickItem* root, const QString& id)
{
    // An object that wasn't created by QML has no context, hence the null check. The search goes
    // depth first through the visual children and returns the first match; ids are unique within
    // one component only, so it is started at the panel and not at the pane.
    QQmlContext* context = QQmlEngine::contextForObject(root);
    if (context && context->nameForObject(root) == id)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = itemWithId(child, id))
            return found;
    return nullptr;
}

TEST_F(MachiningPanels, Range_EveryRowsLabelAndSpinBoxCarryTheirIds)
{
    open();
    QQuickItem* panel = FindItem(pane, QStringLiteral("machiningRange"));
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* label;
        const char* box;
        const char* text;
    } rows[] = {{"startCutText", "startCut", "Start Cut %"},
                {"endCutText", "endCut", "End Cut %"},
                {"startStepText", "startStep", "Start Step %"},
                {"endStepText", "endStep", "End Step %"},
                {"startCutOffsetText", "startCutOffset", "Start Cut (mm)"},
                {"endCutOffsetText", "endCutOffset", "End Cut (mm)"},
                {"startStepOffsetText", "startStepOffset", "Start Step (mm)"},
                {"endStepOffsetText", "endStepOffset", "End Step (mm)"}};
    // Percentages are fractions in the model and hundredths in the field, so 0.25 must read 25.0
    // there. Millimetres pass through unscaled, so 7 stays 7.
    range->setStartCutPer(0.25);
    range->setStartCut(7);
    QCoreApplication::processEvents();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        QQuickItem* label = itemWithId(panel, QString::fromLatin1(row.label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("text").toString(), QString::fromLatin1(row.text));
        QQuickItem* box = itemWithId(panel, QString::fromLatin1(row.box));
        ASSERT_NE(box, nullptr);
        // The check goes by class name through the meta-object, so a type derived from the wrapper
        // passes as well.
        EXPECT_TRUE(box->inherits("vtl::gui::TSpinBoxWrapper"));
    }
    EXPECT_DOUBLE_EQ(itemWithId(panel, QStringLiteral("startCut"))->property("value").toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(itemWithId(panel, QStringLiteral("startCutOffset"))->property("value").toDouble(), 7.0);
}

// Each typed value reaches the model once, clamped; a value the model itself
// pushed into a field is never written back, so the owner rebuilds only for
// real edits.
TEST_F(MachiningPanels, Range_WritesTypedPercentagesOnce_AndNeverEchoesTheModel)
{
    open();
    click(item("machiningRange", "Percentage"));
    // The switch to percentage mode asks for a rebuild of its own, so the spies are created after
    // it.
    QSignalSpy writes(range, &MachiningRangeModel::startCutChanged);
    QSignalSpy rebuilds(range, &MachiningRangeModel::regenerateProcessCurve);
    QQuickItem* startCut = item("machiningRange", "startCut");

    // The field clamps to 0 to 100 and the model gets the value divided by 100: "12.5" becomes
    // 0.125, "150" becomes 100.00 and 1.0, "-5" becomes 0.00 and 0. Each entry differs from the
    // value before it, so each must cause exactly one write and one rebuild, with no second write
    // from the clamping.
    const struct {
        const char* typed;
        double fraction;
        const char* field;
    } edits[] = {{"12.5", 0.125, "12.50"}, {"150", 1.0, "100.00"}, {"-5", 0.0, "0.00"}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        writes.clear();
        rebuilds.clear();
        type(startCut, QString::fromLatin1(e.typed));
        EXPECT_DOUBLE_EQ(range->startCutPer(), e.fraction);
        EXPECT_EQ(shown("machiningRange", "startCut"), QString::fromLatin1(e.field));
        EXPECT_EQ(writes.count(), 1);
        EXPECT_EQ(rebuilds.count(), 1);
    }

    // Typing the value held again writes nothing.
    writes.clear();
    // The last edit left 0 in the model, so the same number confirmed again must not count as a
    // change.
    type(startCut, QStringLiteral("0"));
    EXPECT_EQ(writes.count(), 0);

    // The owner's writes show and stay its own.
    range->setStartCutPer(0.25);
    writes.clear();
    rebuilds.clear();
    // One signal and one rebuild belong to this call itself. A field that wrote the shown value
    // back would raise the counts to two.
    range->setStartCutPer(0.5);
    EXPECT_EQ(shown("machiningRange", "startCut"), QStringLiteral("50.00"));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(rebuilds.count(), 1);
    // The field has two decimals and shows a third as 33.33; writing that back would turn the
    // model's value into 0.3333.
    range->setStartCutPer(1.0 / 3.0);
    EXPECT_DOUBLE_EQ(range->startCutPer(), 1.0 / 3.0) << "a value finer than the field shows is not rounded back";
    // The limits belong to typing in the field. The model accepts 1.5 from its owner, and the
    // field shows 150.00 without pulling it back to 100.
    range->setEndCutPer(1.5);
    EXPECT_EQ(shown("machiningRange", "endCut"), QStringLiteral("150.00")) << "the owner's value is shown as it is";
    EXPECT_DOUBLE_EQ(range->endCutPer(), 1.5);

    // A swap of the ends shows in both forms without a write or a rebuild.
    range->setStartCut(5);
    range->setEndCut(40);
    range->setStartCutPer(0.2);
    range->setEndCutPer(0.9);
    writes.clear();
    rebuilds.clear();
    QSignalSpy ends(range, &MachiningRangeModel::endCutChanged);
    // Offsets trade places, so 5 and 40 become 40 and 5. Percentages are also measured from the
    // other end: the new start is 1 - 0.9 = 0.1 and the new end 1 - 0.2 = 0.8. Each end sends one
    // signal for both its forms, and no rebuild is requested.
    range->reverseCutParam();
    EXPECT_EQ(shown("machiningRange", "startCut"), QStringLiteral("10.00"));
    EXPECT_EQ(shown("machiningRange", "endCut"), QStringLiteral("80.00"));
    EXPECT_EQ(shown("machiningRange", "startCutOffset"), QStringLiteral("40.00"));
    EXPECT_EQ(shown("machiningRange", "endCutOffset"), QStringLiteral("5.00"));
    EXPECT_EQ(writes.count(), 1) << "only the swap's own announcement";
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(rebuilds.count(), 0);

    // The up button stops at the range's end.
    range->setStartCutPer(0.99);
    rebuilds.clear();
    QQuickItem* up = FindItem(startCut, QStringLiteral("upBtn"));
    ASSERT_NE(up, nullptr);
    // From 99 a click on the up button reaches 100, the end of the range, and the button is
    // disabled there.
    click(up);
    EXPECT_DOUBLE_EQ(range->startCutPer(), 1.0);
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_FALSE(up->isEnabled());
}

TEST_F(MachiningPanels, Range_OffsetFieldsWriteMillimetres)
{
    open();
    QSignalSpy rebuilds(range, &MachiningRangeModel::regenerateProcessCurve);
    // The offset fields have a far wider range than the percentages: 2500000 is clamped to
    // 1000000, and 7.25 arrives undivided. Two edits in two different fields give two rebuilds.
    type(item("machiningRange", "endStepOffset"), QStringLiteral("2500000"));
    EXPECT_DOUBLE_EQ(range->endStep(), 1000000);
    type(item("machiningRange", "startStepOffset"), QStringLiteral("7.25"));
    EXPECT_DOUBLE_EQ(range->startStep(), 7.25);
    EXPECT_EQ(rebuilds.count(), 2);
}

TEST_F(MachiningPanels, Drive_ShowsTheModelsDefaults_AndLabelsTheStepoverByItsType)
{
    open();
    QQuickItem* types = item("driveSettings", "stepoverList");
    QQuickItem* patterns = item("driveSettings", "patternlist");
    QQuickItem* label = item("driveSettings", "stepoverText");
    EXPECT_EQ(types->property("displayText").toString(), QStringLiteral("Constant"));
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Distance (mm)"));
    EXPECT_EQ(shown("driveSettings", "stepover"), QStringLiteral("10.00"));
    EXPECT_EQ(patterns->property("displayText").toString(), QStringLiteral("Zig"));
    grab(QStringLiteral("machining-panels-drive-defaults"));

    // The list shows the model's entry, or none when its list lacks it.
    QQuickItem* panel = FindItem(pane, QStringLiteral("driveSettings"));
    using Type = DriveSettingsModel::StepoverType;
    // The list offers different types for radial use. Without it Constant is entry 0 and Number
    // entry 1; with it Adaptive is entry 0 and Number entry 1. A type the current list lacks gives
    // index -1, while label and decimals still follow the model's type.
    const struct {
        bool radial;
        Type type;
        int index;
        const char* label;
        int decimals;
    } cases[] = {
        {false, Type::Adaptive, -1, "Min Spacing (mm)", 2}, {false, Type::Number, 1, "Number", 0},
        {true, Type::Constant, -1, "Distance (mm)", 2},     {true, Type::Adaptive, 0, "Min Spacing (mm)", 2},
        {true, Type::Number, 1, "Number", 0},
    };
    for (const auto& c : cases) {
        // The trace number is the type's value, plus 10 for the radial cases, so a failing row can
        // be told apart.
        SCOPED_TRACE(int(c.type) + (c.radial ? 10 : 0));
        panel->setProperty("useForRadial", c.radial);
        drive->setStepoverType(c.type);
        EXPECT_EQ(types->property("currentIndex").toInt(), c.index);
        EXPECT_EQ(label->property("text").toString(), QString::fromLatin1(c.label));
        EXPECT_EQ(item("driveSettings", "stepover")->property("decimals").toInt(), c.decimals);
    }
    // The last case left the type at Number, which shows no decimals. The 10 that was a distance
    // is now read as a count; the model's value hasn't moved.
    EXPECT_EQ(shown("driveSettings", "stepover"), QStringLiteral("10")) << "shown without decimals, not converted";
    EXPECT_DOUBLE_EQ(drive->getStepover(), 10.0);

    // Without the motion pattern its row goes and the model keeps its pattern.
    panel->setProperty("useMotionPattern", false);
    EXPECT_FALSE(item("driveSettings", "patternRec")->isVisible());
    // Hiding the row is a matter of display; it must not reset or clear the pattern held by the
    // model.
    EXPECT_EQ(drive->getMotionPattern(), DriveSettingsModel::MotionPattern::Zig);
}

TEST_F(MachiningPanels, Drive_PicksWriteEveryTime_TypedStepoversOnlyWhenNew)
{
    open();
    QQuickItem* panel = FindItem(pane, QStringLiteral("driveSettings"));
    QSignalSpy modelTypes(drive, &DriveSettingsModel::stepoverTypeChanged);
    QSignalSpy modelStepovers(drive, &DriveSettingsModel::stepoverChanged);
    QSignalSpy modelPatterns(drive, &DriveSettingsModel::motionPatternChanged);
    QSignalSpy rebuilds(drive, &DriveSettingsModel::regenerateProcessCurve);
    // The panel's signals are declared in QML, so they can be named by text alone. They report
    // what the user did, whereas the model's signals also report the owner's writes; the counts
    // below keep the two apart.
    QSignalSpy panelTypes(panel, SIGNAL(stepoverTypeChanged()));
    QSignalSpy panelStepovers(panel, SIGNAL(stepoverChanged()));
    QSignalSpy panelPatterns(panel, SIGNAL(motionPatternChanged()));

    // Constant is already the current entry. A pick counts as a decision even then, unlike a typed
    // stepover, which is written just when it differs.
    pick(item("driveSettings", "stepoverList"), QStringLiteral("Constant"));
    EXPECT_EQ(modelTypes.count(), 1) << "the current entry picked again is written again";
    EXPECT_EQ(panelTypes.count(), 1);
    pick(item("driveSettings", "stepoverList"), QStringLiteral("Number"));
    EXPECT_EQ(drive->getStepoverType(), DriveSettingsModel::StepoverType::Number);
    EXPECT_EQ(panelTypes.count(), 2);
    pick(item("driveSettings", "patternlist"), QStringLiteral("Zig Zag"));
    EXPECT_EQ(drive->getMotionPattern(), DriveSettingsModel::MotionPattern::ZigZag);
    EXPECT_EQ(modelPatterns.count(), 1);
    EXPECT_EQ(panelPatterns.count(), 1);
    // The list still follows the model after a pick.
    drive->setStepoverType(DriveSettingsModel::StepoverType::Constant);
    // A pick sets the list's index from the user's side; this owner's write shows that the index
    // still follows the model afterwards.
    EXPECT_EQ(item("driveSettings", "stepoverList")->property("currentIndex").toInt(), 0);
    EXPECT_EQ(panelTypes.count(), 2) << "the model's own change is no pick";

    rebuilds.clear();
    QQuickItem* stepover = item("driveSettings", "stepover");
    type(stepover, QStringLiteral("10"));
    EXPECT_EQ(modelStepovers.count(), 0) << "the value shown typed again";
    EXPECT_EQ(panelStepovers.count(), 0);
    type(stepover, QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(drive->getStepover(), 12.5);
    EXPECT_EQ(modelStepovers.count(), 1);
    EXPECT_EQ(panelStepovers.count(), 1);
    EXPECT_EQ(rebuilds.count(), 1);
    type(stepover, QStringLiteral("-3"));
    // The text "-3" is clamped to 0 when Return confirms it, so the model sees one write of 0 and
    // not the negative number first.
    EXPECT_DOUBLE_EQ(drive->getStepover(), 0) << "clamped at the end of the edit";
    EXPECT_EQ(panelStepovers.count(), 2);

    // The owner's later writes show, also after the user's edits, and are not echoed.
    drive->setStepover(30);
    EXPECT_EQ(shown("driveSettings", "stepover"), QStringLiteral("30.00"));
    drive->setStepover(2000000);
    EXPECT_EQ(shown("driveSettings", "stepover"), QStringLiteral("30.00")) << "outside the range: not taken over";
    // The four changes are the typed 12.5 and the clamped 0, then the owner's 30 and 2000000. The
    // model took the last one although the field still shows 30.00, and the panel's count stays at
    // the two typed edits.
    EXPECT_EQ(modelStepovers.count(), 4);
    EXPECT_EQ(panelStepovers.count(), 2);
}

TEST_F(MachiningPanels, Direction_ClicksWriteDirectionThenOrder_OnlyOnAChange)
{
    open();
    // One shared list records all three signals, because their order across the signals is under
    // test and separate spies would lose it.
    QStringList seen;
    QObject::connect(iso, &IsoDirectionOrderModel::directionChanged, [&] { seen << "directionChanged"; });
    QObject::connect(iso, &IsoDirectionOrderModel::orderChanged, [&] { seen << "orderChanged"; });
    QObject::connect(iso, &IsoDirectionOrderModel::paramsChanged, [&] { seen << "paramsChanged"; });
    auto checked = [&](const char* name) { return item("isoDirectionOrder", name)->property("checked").toBool(); };
    auto enabled = [&](const char* name) { return item("isoDirectionOrder", name)->isEnabled(); };

    // The panel offers its properties only: no function or signal of its own on top of the fold layout's.
    QQuickItem* panel = item("isoDirectionOrder", "isoDirectionOrder");
    ASSERT_NE(panel, nullptr);
    // Climbs from the panel's meta-object to the level just above the fold layout's type, then
    // looks at the methods declared at that level. Change signals of properties are allowed;
    // anything else is reported with its signature. If the layout's type weren't found, the climb
    // would end at QObject, whose own methods would make the test fail.
    const QMetaObject* own = panel->metaObject();
    while (own->superClass() && !QByteArray(own->superClass()->className()).startsWith("FoldLayout_QMLTYPE_"))
        own = own->superClass();
    for (int m = own->methodOffset(); m < own->methodCount(); ++m)
        if (own->method(m).methodType() != QMetaMethod::Signal || !own->method(m).name().endsWith("Changed"))
            ADD_FAILURE() << own->method(m).methodSignature().toStdString();

    // Direction and order must run along different parameters: with direction +U the two U orders
    // are disabled and the V orders can be chosen.
    EXPECT_TRUE(checked("direction+U"));
    EXPECT_TRUE(checked("order+V"));
    EXPECT_FALSE(enabled("order+U"));
    EXPECT_FALSE(enabled("order-U"));
    EXPECT_TRUE(enabled("order-V"));
    grab(QStringLiteral("machining-panels-direction-defaults"));

    // The order is moved off +V first, so that the direction click below has something to reset.
    // From -V it goes back to +V, which shows that a new direction chooses the positive order
    // along the other parameter.
    iso->setOrder(IsoType::NegativeV);
    seen.clear();
    click(item("isoDirectionOrder", "direction-U"));
    // The direction is written before the order, and each write is followed by its own
    // paramsChanged. A listener to the first one therefore still sees the old order, -V here.
    EXPECT_EQ(seen, (QStringList{"directionChanged", "paramsChanged", "orderChanged", "paramsChanged"}));
    EXPECT_EQ(iso->getDirection(), IsoType::NegativeU);
    EXPECT_TRUE(checked("order+V"));
    EXPECT_FALSE(checked("direction+U"));

    seen.clear();
    click(item("isoDirectionOrder", "direction-U"));
    click(item("isoDirectionOrder", "order+V"));
    EXPECT_TRUE(seen.isEmpty()) << "the checked buttons write nothing";
    EXPECT_TRUE(checked("direction-U"));

    click(item("isoDirectionOrder", "direction+V"));
    // Changing to a V direction makes an order along V impossible, so the order becomes +U and the
    // enabled pair of buttons changes over.
    EXPECT_EQ(iso->getOrder(), IsoType::PositiveU);
    EXPECT_TRUE(enabled("order+U"));
    EXPECT_FALSE(enabled("order+V"));
    seen.clear();
    click(item("isoDirectionOrder", "order-U"));
    // An order click leaves the direction alone, so one specific signal and one paramsChanged are
    // all that appear.
    EXPECT_EQ(seen, (QStringList{"orderChanged", "paramsChanged"}));
    click(item("isoDirectionOrder", "order+V"));
    EXPECT_EQ(iso->getOrder(), IsoType::NegativeU) << "a disabled button takes no click";

    // The owner's values show at once; None checks no direction and enables the U orders.
    iso->setDirection(IsoType::None);
    // The model takes this pair as it is; the rule that keeps direction and order on different
    // parameters is applied by the panel's clicks, not by the setters.
    iso->setOrder(IsoType::PositiveV);
    for (const char* name : {"direction+U", "direction-U", "direction+V", "direction-V"})
        EXPECT_FALSE(checked(name)) << name;
    EXPECT_TRUE(enabled("order+U"));
    EXPECT_TRUE(enabled("order-U"));
    EXPECT_FALSE(enabled("order+V"));
    EXPECT_TRUE(checked("order+V")) << "an order along the same parameter shows, disabled";
    iso->setDirection(IsoType::PositiveU);
    // After None, which left all direction buttons unchecked, a write from the owner must be able
    // to check one again.
    EXPECT_TRUE(checked("direction+U"));
    EXPECT_FALSE(enabled("order+U"));
}

TEST_F(MachiningPanels, Texts_FollowTheChineseCatalogue)
{
    open();
    // The options object is the same one that panes reach through the engine's root context, so
    // the language changes as it would from the settings, with the panels already open.
    QObject* options = qmlEngine(pane)->rootContext()->contextProperty(QStringLiteral("optionsModel")).value<QObject*>();
    ASSERT_NE(options, nullptr);
    options->setProperty("language", QStringLiteral("zh_CN"));
    // Texts on screen are updated in place; the pane isn't opened again, so bindings that missed
    // the language change would still show English.
    QCoreApplication::processEvents();
    const struct {
        const char* panel;
        const char* item;
        const char* text;
    } texts[] = {{"machiningRange", "titleText", "修剪与延伸"},
                 {"machiningRange", "startCutOffsetText", "起切点（mm）"},
                 {"driveSettings", "stepoverText", "间距 (mm)"},
                 {"isoDirectionOrder", "orderText", "顺序"}};
    for (const auto& t : texts)
        EXPECT_EQ(item(t.panel, t.item)->property("text").toString(), QString::fromUtf8(t.text)) << t.item;
    grab(QStringLiteral("machining-panels-chinese"));
    // Switching back shows that the change works both ways, and keeps Chinese texts out of
    // whatever runs next in this process.
    options->setProperty("language", QStringLiteral("en_US"));
    QCoreApplication::processEvents();
    EXPECT_EQ(item("isoDirectionOrder", "orderText")->property("text").toString(), QStringLiteral("Order"));
}

} // namespace
