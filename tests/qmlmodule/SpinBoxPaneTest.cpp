/*
 * Loads a QML pane of numeric fields into a host window and works it with simulated keys, clicks
 * and focus changes, then reads the outcome back through the items' properties. Most checks turn
 * on the gap between what a field reads while it is being edited and what it commits on Return or
 * on losing the focus. The pose editor tests also emit the mouse handler's signal themselves and
 * set the C++ model directly, then look at the pose shown in QML. The second fixture adds a task
 * with one move, so that there is a target to align to.
 */
#include "CorePluginHost.h"
#include "Screenshots.h"

#include "support/QuickItems.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/MouseHandler.h"
#include "task/PathTestSupport.h"
#include "qmlgui/model/GeometrySelectModel.h"
#include "qmlgui/model/PoseEditorModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <cmath>
#include <memory>
#include <numbers>


namespace {

using testsupport::FindItem;
using Pose = vtl::rob::PoseTemplate<double>;
using Pos = vtl::rob::PosTemplate<double>;

// The numeric inputs in the core plug-in's right pane, typed into with keys.
class SpinBoxPane : public moduletest::CorePluginHost {
protected:
    void SetUp() override
    {
        pane = showInRightPane(QStringLiteral("Numbers"), QStringLiteral("SpinBoxPane.qml"),
                               QStringLiteral("spinBoxPane"));
        // A fatal failure only leaves this function; googletest then skips the test body, so the
        // tests can rely on `pane`.
        ASSERT_NE(pane, nullptr);
        // Simulated keys reach an item through the window's focus, so the window asks to be active
        // and the pending events are handled before a test starts typing.
        window->requestActivate();
        QCoreApplication::processEvents();
    }

    // A missing item is reported here without stopping the test, because ASSERT cannot be used in
    // a function that returns a value. The caller gets null and has to check it before going on.
    QQuickItem* item(const char* name) const
    {
        QQuickItem* found = FindItem(pane, QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Invokes a function without arguments by name. A failed ASSERT returns from this helper only,
    // and the calling test continues.
    static void call(QObject* object, const char* function)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(object, function));
    }

    // Clears the field and types `text` with keys, as a user would.
    void type(QQuickItem* box, const QString& text)
    {
        // The focus has to come first: the keys below go to the window, which passes them to
        // whatever item has the focus. No Return is sent, so the text stays an unconfirmed edit.
        call(box, "setFocus");
        call(box, "clear");
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    void press(Qt::Key key) { QTest::keyClick(window, key); }

    // The target's centre is mapped to scene coordinates because the click is aimed at the window,
    // not at the item.
    void click(QQuickItem* target)
    {
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(target->boundingRect().center()).toPoint());
    }

    // Reads by name through the meta-object, since the fields are QML types without a C++ class
    // here. A name that does not exist would read as 0.
    static double number(QObject* object, const char* property) { return object->property(property).toDouble(); }
    static QString text(QObject* object) { return object->property("text").toString(); }

    QQuickItem* pane = nullptr;
};

TEST_F(SpinBoxPane, TypedFormulas_ReadAtTheFieldsDecimals)
{
    QQuickItem* field = item("field");
    ASSERT_NE(field, nullptr);
    // The readings fit a percent sign that acts as "/100" in the running formula: 10+50% is
    // 10+50/100 = 10.5, and 10/50% is 10/50/100 = 0.002. A minus after an operator is a sign, so
    // 5--3 is 8. Halves round away from zero: at 0 decimals 2.5 reads 3 and -2.5 reads -3.
    const struct {
        int decimals;
        const char* typed;
        double reading;
    } cases[] = {
        {2, "50%", 0.5}, {2, "10+50%", 10.5}, {2, "1/3", 0.33}, {2, "2*-3", -6}, {2, "5--3", 8},
        {4, "10/50%", 0.002}, {0, "2.5", 3}, {0, "-2.5", -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before typing, because the reading is rounded to this many decimals: 1/3 at 2 gives
        // 0.33.
        field->setProperty("decimals", c.decimals);
        type(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(field), QString::fromLatin1(c.typed)) << "every key was taken";
        EXPECT_DOUBLE_EQ(number(field, "editingValue"), c.reading);
    }
    // Commits the last case, "-2.5" at 0 decimals, so both the value and the text become the
    // rounded -3.
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(number(field, "value"), -3);
    EXPECT_EQ(text(field), QStringLiteral("-3"));

    // Only numbers and the four operators can be typed: nothing reaches script.
    field->setProperty("decimals", 2);
    // Letters and brackets are dropped one key at a time, which leaves the point and the 1.
    type(field, QStringLiteral("Math.max(1)"));
    EXPECT_EQ(text(field), QStringLiteral(".1"));

    // Without formula entry: whole numbers at 0 decimals, "." as the point otherwise.
    field->setProperty("formulaEnabled", false);
    field->setProperty("decimals", 0);
    // The refused point does not end the input: the 5 after it is still taken, giving 125 and not
    // 12.
    type(field, QStringLiteral("12.5"));
    EXPECT_EQ(text(field), QStringLiteral("125"));
    EXPECT_DOUBLE_EQ(number(field, "editingValue"), 125);
    field->setProperty("decimals", 2);
    type(field, QStringLiteral("-7.25"));
    EXPECT_DOUBLE_EQ(number(field, "editingValue"), -7.25);
    // A lone minus is not yet a number and reads as 0.
    type(field, QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(number(field, "editingValue"), 0);

    // A percentage shows two decimals fewer, never fewer than none.
    field->setProperty("formulaEnabled", true);
    field->setProperty("percentage", true);
    // A value of 0.5 at 2 decimals leaves 2-2 = 0 decimals for the percentage.
    field->setProperty("value", 0.5);
    EXPECT_EQ(text(field), QStringLiteral("50%"));
    // 1-2 would be -1, so the count stops at 0 and the text stays "50%"; 3 decimals below leave
    // one, "50.0%".
    field->setProperty("decimals", 1);
    EXPECT_EQ(text(field), QStringLiteral("50%"));
    field->setProperty("decimals", 3);
    EXPECT_EQ(text(field), QStringLiteral("50.0%"));

    // The shown text is the field's own: an owner writing it would end its tie to `value`.
    EXPECT_FALSE(field->setProperty("text", QStringLiteral("7")));
    EXPECT_EQ(text(field), QStringLiteral("50.0%"));
}

TEST_F(SpinBoxPane, Confirmation_ClampsUnfinishedAndInfiniteReadings)
{
    QQuickItem* field = item("field");
    ASSERT_NE(field, nullptr);
    // The string form of the signal is needed because valueChanged belongs to a QML type and has
    // no C++ member to point to.
    QSignalSpy changes(field, SIGNAL(valueChanged()));
    type(field, QStringLiteral("5+"));
    EXPECT_DOUBLE_EQ(number(field, "editingValue"), 5) << "an operator at the end keeps the reading";
    EXPECT_FALSE(field->property("acceptableInput").toBool());
    press(Qt::Key_Return);
    // The value is still the 0 it had before typing, although the field was reading 5.
    EXPECT_DOUBLE_EQ(number(field, "value"), 0);
    EXPECT_EQ(changes.count(), 0) << "Return on an unfinished formula does nothing";

    // The field's range is -100 to 100. 1/0 is plus infinity and goes to the upper end, -1/0 to
    // the lower; 0/0 is not a number and also ends at the lower end.
    const struct {
        const char* typed;
        double committed;
    } cases[] = {{"1/0", 100}, {"-1/0", -100}, {"0/0", -100}, {"250", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(field, QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(number(field, "value"), c.committed);
        // For "0/0" the value is already -100 from the case before, so the text has to be
        // rewritten even though the value does not change.
        EXPECT_EQ(text(field), QString::number(c.committed, 'f', 2)) << "the committed value is shown again";
    }
}

// A key the field does not take and a value it clamps are said under the
// field, which shows the value used; the note goes with the next edit.
TEST_F(SpinBoxPane, RefusedKeysAndClampedValuesSayWhyUnderTheField)
{
    QQuickItem* field = item("field");
    ASSERT_NE(field, nullptr);
    // Reads the property afresh at each call, as the note changes during the test.
    auto note = [field] { return field->property("note").toString(); };
    // The e is refused and both digits are kept, so this is eleven and not ten in exponent form.
    type(field, QStringLiteral("1e1"));
    EXPECT_EQ(text(field), QStringLiteral("11"));
    // Only the start is compared, which leaves the rest of the sentence free to change.
    EXPECT_TRUE(note().startsWith(QStringLiteral("\u201C" "e\u201D cannot be typed here"))) << note().toStdString();
    press(Qt::Key_Return);
    EXPECT_FALSE(note().isEmpty()) << "the note outlasts the edit it explains";
    type(field, QStringLiteral("2"));
    EXPECT_TRUE(note().isEmpty()) << "the next edit takes the note away";

    // Replaces the unconfirmed "2". Return then clamps 250 to 100, and the note gives the refused
    // number, the range and the number used.
    type(field, QStringLiteral("250"));
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(number(field, "value"), 100);
    EXPECT_EQ(text(field), QStringLiteral("100.00"));
    EXPECT_EQ(note(), QStringLiteral("250.00 is outside -100.00 to 100.00: 100.00 is used"));
    QObject* shown = field->findChild<QObject*>(QStringLiteral("inputNote"));
    ASSERT_NE(shown, nullptr);
    // The note's item may open a little after the text is set, so it is polled for up to two
    // seconds. The grab below waits for this in order to show it open.
    EXPECT_TRUE(QTest::qWaitFor([shown] { return shown->property("opened").toBool(); }, 2000));
    ASSERT_FALSE(moduletest::SaveGrab(window->grabWindow(), QStringLiteral("spin-box-clamped-note")).isEmpty());

    type(field, QStringLiteral("42"));
    press(Qt::Key_Return);
    EXPECT_TRUE(note().isEmpty()) << "a value in range needs no word";
}

TEST_F(SpinBoxPane, ValueChanged_OnceForTheSameValue_TwiceForANewOne_AndDeferredAsksTheOwner)
{
    QQuickItem* field = item("field");
    QQuickItem* deferred = item("deferredBox");
    ASSERT_TRUE(field && deferred);
    // Set before the spy exists, so this change is not counted.
    field->setProperty("value", 5.0);
    QSignalSpy changes(field, SIGNAL(valueChanged()));
    // Confirming 5 over 5 signals once. Confirming 6 below adds two more signals, which makes the
    // total 3.
    type(field, QStringLiteral("5"));
    press(Qt::Key_Return);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(text(field), QStringLiteral("5.00"));
    type(field, QStringLiteral("6"));
    press(Qt::Key_Return);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_DOUBLE_EQ(number(field, "value"), 6);

    // This box does not take the 9 itself: the pane counts the attempt and notes the number, while
    // the box goes on showing 5.
    type(deferred, QStringLiteral("9"));
    press(Qt::Key_Return);
    EXPECT_EQ(pane->property("tried").toInt(), 1);
    EXPECT_DOUBLE_EQ(pane->property("triedWith").toDouble(), 9);
    EXPECT_DOUBLE_EQ(number(deferred, "value"), 5);
    EXPECT_EQ(text(deferred), QStringLiteral("5.00")) << "the old value until the owner answers";

    // A formula left unconfirmed: focus moves on, the field shows "0" and keeps its value.
    type(field, QStringLiteral("7*"));
    // Cleared after typing, so that only signals caused by the loss of focus are counted.
    changes.clear();
    call(deferred, "setFocus");
    EXPECT_EQ(text(field), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(number(field, "value"), 6);
    EXPECT_EQ(changes.count(), 0);

    // An acceptable formula is confirmed by the focus loss first.
    type(field, QStringLiteral("2*4"));
    call(deferred, "setFocus");
    EXPECT_DOUBLE_EQ(number(field, "value"), 8);
    EXPECT_EQ(text(field), QStringLiteral("8.00"));
}

TEST_F(SpinBoxPane, Tooltip_ShowsItsTipOnHover_AndNothingOnceTheTipIsCleared)
{
    QQuickItem* field = item("field");
    ASSERT_NE(field, nullptr);
    field->setProperty("tipText", QStringLiteral("Tip"));
    QObject* tip = nullptr;
    // The tooltip is recognised by its class name, which needs no private Qt Quick header.
    for (QObject* o : field->findChildren<QObject*>())
        if (o->inherits("QQuickToolTip"))
            tip = o;
    ASSERT_NE(tip, nullptr) << "a field with a tip has its tooltip";
    const QPoint over = field->mapToScene(QPointF(10, field->height() / 2)).toPoint();
    QTest::mouseMove(window, over);
    // Polled rather than checked at once, because the tooltip has a delay before it opens.
    QTRY_VERIFY(tip->property("visible").toBool());
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Tip"));

    // A field whose tip was cleared shows no empty bubble when the mouse comes back.
    // Without the delay the bubble would open with the hover itself, so no wait is needed.
    QTest::mouseMove(window, QPoint(1, 1));
    // The pointer has to be seen leaving first; otherwise the move back would not count as a new
    // hover.
    QTRY_VERIFY(!tip->property("visible").toBool());
    field->setProperty("tipText", QString());
    tip->setProperty("delay", 0);
    // The tooltip's parent is the area that tracks the mouse, and its containsMouse tells when the
    // hover has arrived.
    auto* area = qobject_cast<QQuickItem*>(tip->parent());
    ASSERT_NE(area, nullptr);
    QTest::mouseMove(window, over);
    // Without this wait the tooltip could be hidden merely because the move had not been handled
    // yet, and the check below would prove nothing.
    QTRY_VERIFY(area->property("containsMouse").toBool());
    QCoreApplication::processEvents();
    EXPECT_FALSE(tip->property("visible").toBool()) << "an empty tip opens no bubble";
    // The pointer has not moved, so the bubble opening now shows that the empty text alone had
    // kept it closed.
    field->setProperty("tipText", QStringLiteral("Again"));
    QTRY_VERIFY(tip->property("visible").toBool());
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Again"));
    field->setProperty("tipText", QString());
}

TEST_F(SpinBoxPane, StepButtons_FollowTheRangeAndTheMiniStep)
{
    QQuickItem* mini = item("miniBox");
    ASSERT_NE(mini, nullptr);
    QQuickItem* up = FindItem(mini, QStringLiteral("upBtn"));
    QQuickItem* down = FindItem(mini, QStringLiteral("downBtn"));
    ASSERT_TRUE(up && down);

    // With the mini step off, one step is 1 and the upper end is 100. From 99.5 a step would reach
    // 100.5, so the button is disabled; from 99 it lands exactly on 100.
    mini->setProperty("miniEnable", false);
    mini->setProperty("value", 99.5);
    EXPECT_FALSE(up->isEnabled());
    mini->setProperty("value", 99.0);
    EXPECT_TRUE(up->isEnabled());
    click(up);
    EXPECT_DOUBLE_EQ(number(mini, "value"), 100);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(mini->property("isFocused").toBool()) << "a step gives the field the focus";

    mini->setProperty("miniEnable", true);
    // The step is chosen from the starting value and the direction. Up from 0.95 adds 0.1 and
    // passes 1, while up from 1 adds 1. Down from 1 takes 0.1, and down from 1.05 takes 1, giving
    // 0.05.
    const struct {
        double from;
        bool upwards;
        double to;
    } steps[] = {{0.95, true, 1.05}, {1.0, true, 2.0}, {1.0, false, 0.9}, {1.05, false, 0.05}};
    for (const auto& s : steps) {
        // Names the start and direction in a failure message, since 1.0 appears twice.
        SCOPED_TRACE(testing::Message() << s.from << (s.upwards ? " up" : " down"));
        mini->setProperty("value", s.from);
        click(s.upwards ? up : down);
        EXPECT_DOUBLE_EQ(number(mini, "value"), s.to);
    }
}

// Each arrow is a button of its own over its half of the column: a click
// anywhere in that half steps, and a disabled button darkens its own arrow.
TEST_F(SpinBoxPane, StepButtons_AreButtonsOverTheirHalfOfTheColumn_AndDarkenWhileDisabled)
{
    QQuickItem* plain = item("plainBox");
    QQuickItem* disabled = item("disabledBox");
    ASSERT_TRUE(plain && disabled);
    QQuickItem* column = FindItem(plain, QStringLiteral("btnsRect"));
    QQuickItem* up = FindItem(plain, QStringLiteral("upBtn"));
    QQuickItem* down = FindItem(plain, QStringLiteral("downBtn"));
    ASSERT_TRUE(column && up && down);
    for (QQuickItem* button : {up, down}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->inherits("QQuickAbstractButton"));
        EXPECT_EQ(button->width(), column->width());
        // Two buttons of at least half the height each can cover the column without a gap.
        EXPECT_GE(button->height(), column->height() / 2);
    }

    // Near the column's top-left corner, away from the arrow.
    const double before = number(plain, "value");
    QTest::mouseClick(window, Qt::LeftButton, {}, up->mapToScene(QPointF(3, 2)).toPoint());
    EXPECT_DOUBLE_EQ(number(plain, "value"), before + 1);
    // The lower edge of the other half, again away from the arrow; the step down undoes the step
    // up.
    QTest::mouseClick(window, Qt::LeftButton, {}, down->mapToScene(QPointF(3, down->height() - 2)).toPoint());
    EXPECT_DOUBLE_EQ(number(plain, "value"), before);

    // The same arrow picture, drawn darker while disabled.
    QQuickItem* offUp = FindItem(disabled, QStringLiteral("upBtn"));
    ASSERT_NE(offUp, nullptr);
    EXPECT_FALSE(offUp->isEnabled());
    // Both states use one picture, so the difference in brightness has to come from how it is
    // drawn.
    EXPECT_EQ(offUp->property("source").toUrl(), QUrl(QStringLiteral("qrc:/images/up_button.svg")));
    // Gives the window time to draw the current state before it is grabbed.
    QTest::qWait(100);
    const QImage shot = window->grabWindow();
    // The grab is in device pixels but items are placed in logical ones. At a ratio of 2, the
    // point (10, 20) is the pixel (20, 40).
    const qreal scale = window->effectiveDevicePixelRatio();
    auto arrowTip = [&](QQuickItem* button) {
        // The middle of the arrow's lower edge: inside the triangle.
        const QPointF centre = button->mapToScene(button->boundingRect().center() + QPointF(0, 1));
        return shot.pixelColor((centre * scale).toPoint());
    };
    // Both pixels come from the same grab, so they are compared under the same rendering.
    EXPECT_LT(arrowTip(offUp).lightness(), arrowTip(up).lightness());
}

TEST_F(SpinBoxPane, Orientation_KeepsOneUnitQuaternionForBothViews)
{
    QQuickItem* orientation = item("euler");
    ASSERT_NE(orientation, nullptr);
    QQuickItem* check = FindItem(orientation, QStringLiteral("quaternionCheckBox"));
    QQuickItem* row = FindItem(orientation, QStringLiteral("quaternionRow"));
    ASSERT_TRUE(check && row);
    auto quaternion = [orientation] { return orientation->property("quaternion").value<QQuaternion>(); };
    // The function is written in QML, where untyped parameters and results travel as QVariant, so
    // both macros must name that type.
    auto wxyz = [orientation](int decimals) {
        QVariant result;
        QMetaObject::invokeMethod(orientation, "wxyzToString", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, decimals));
        return result.toString();
    };

    EXPECT_EQ(wxyz(5), QStringLiteral("1.00000 0.00000 0.00000 0.00000"));
    QQuickItem* roll = FindItem(orientation, QStringLiteral("roll"));
    // 200 is clamped to 180 degrees. The quaternion of that turn is cos 90 = 0 for w and sin 90 =
    // 1 for x.
    type(roll, QStringLiteral("200"));
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(number(roll, "value"), 180);
    // The sign is ignored because a quaternion and its negative describe the same rotation.
    EXPECT_NEAR(std::abs(quaternion().x()), 1.0, 1e-6) << "half a turn about x";

    check->setProperty("checked", true);
    QList<QQuickItem*> boxes = row->childItems();
    // The boxes are taken by position, w first and then x, so the row must hold exactly these four
    // items.
    ASSERT_EQ(boxes.size(), 4);
    QQuickItem* w = boxes[0];
    QQuickItem* x = boxes[1];
    // Starts again from the identity. Typing 0 for w then makes all four parts 0, which has no
    // length to divide by.
    ASSERT_TRUE(QMetaObject::invokeMethod(orientation, "clear"));
    type(w, QStringLiteral("0"));
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(number(w, "value"), 1) << "no direction at all goes back to the identity";
    EXPECT_EQ(wxyz(5), QStringLiteral("1.00000 0.00000 0.00000 0.00000"));

    // w and x are both 1 now, a length of 1.41421, so each stored part becomes 1/1.41421 =
    // 0.70711.
    type(x, QStringLiteral("1"));
    press(Qt::Key_Return);
    EXPECT_EQ(wxyz(5), QStringLiteral("0.70711 0.70711 0.00000 0.00000"));
    EXPECT_EQ(text(x), QStringLiteral("1.00000")) << "the boxes keep what was typed";
    // Switching the view off and on fills the boxes from the stored quaternion in place of the
    // typed numbers.
    check->setProperty("checked", false);
    check->setProperty("checked", true);
    EXPECT_EQ(text(w), QStringLiteral("0.70711"));
    EXPECT_EQ(text(x), QStringLiteral("0.70711"));

    // 2 0 0 0 is scaled to length 1, while a zero, not-a-number or infinite input falls back to
    // the identity; all four therefore print the same.
    for (const QVariantList& args : {QVariantList{2, 0, 0, 0}, QVariantList{0, 0, 0, 0},
                                     QVariantList{qQNaN(), 0, 1, 0}, QVariantList{qInf(), 0, 0, 0}}) {
        SCOPED_TRACE(args.at(0).toDouble());
        ASSERT_TRUE(QMetaObject::invokeMethod(orientation, "setWXYZ", Q_ARG(QVariant, args[0]), Q_ARG(QVariant, args[1]),
                                              Q_ARG(QVariant, args[2]), Q_ARG(QVariant, args[3])));
        EXPECT_EQ(wxyz(5), QStringLiteral("1.00000 0.00000 0.00000 0.00000"));
    }
}

TEST_F(SpinBoxPane, Xyz_TakesValuesInRange_AndCommitsOnlyOnConfirmation)
{
    QQuickItem* xyz = item("xyz");
    ASSERT_NE(xyz, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(xyz, "setXYZ", Q_ARG(QVariant, 1), Q_ARG(QVariant, 2), Q_ARG(QVariant, 3)));
    EXPECT_EQ(xyz->property("pos").value<QVector3D>(), QVector3D(1, 2, 3));
    QVariant shown;
    QMetaObject::invokeMethod(xyz, "posToString", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, 0));
    EXPECT_EQ(shown.toString(), QStringLiteral("1 2 3"));

    // Created after setXYZ, so it counts only what setX does.
    QSignalSpy xChanges(xyz, SIGNAL(xValueChanged()));
    // 1001 is outside the range and is ignored rather than clamped: x keeps its 1 and no change is
    // signalled.
    ASSERT_TRUE(QMetaObject::invokeMethod(xyz, "setX", Q_ARG(QVariant, 1001)));
    EXPECT_DOUBLE_EQ(number(xyz, "xValue"), 1);
    EXPECT_EQ(xChanges.count(), 0);

    QQuickItem* yBox = FindItem(xyz, QStringLiteral("yBox"));
    type(yBox, QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(number(xyz, "editingY"), 12.5);
    // QVector3D stores floats, hence the float comparison here and the double one above.
    EXPECT_FLOAT_EQ(xyz->property("editingPos").value<QVector3D>().y(), 12.5f);
    // The committed y is still the 2 from setXYZ until Return is pressed.
    EXPECT_DOUBLE_EQ(number(xyz, "yValue"), 2);
    EXPECT_TRUE(xyz->property("isFocused").toBool());
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(number(xyz, "yValue"), 12.5);
}

TEST_F(SpinBoxPane, PoseEditor_SnapsClicksIntoTheReference_AndHandsSnappingBack)
{
    QQuickItem* editor = item("poseEditor");
    ASSERT_NE(editor, nullptr);
    auto* model = qobject_cast<vtl::gui::PoseEditorModel*>(pane->property("poseModel").value<QObject*>());
    ASSERT_NE(model, nullptr);
    // Only a pose editor model is taken: another object is refused at the write.
    QObject stranger;
    EXPECT_FALSE(editor->setProperty("model", QVariant::fromValue(&stranger)));
    EXPECT_EQ(editor->property("model").value<QObject*>(), model);
    auto* mouse = vtl::gui::MouseHandler::Get();
    QQuickItem* position = FindItem(editor, QStringLiteral("positionInput"));
    QQuickItem* orientation = FindItem(editor, QStringLiteral("orientationInput"));
    ASSERT_TRUE(position && orientation);
    auto pos = [editor] { return editor->property("pos").value<QVector3D>(); };

    model->setReferencePose(Pose(vtl::rob::PosTemplate<double>(100, 0, 0)));
    // The test emits the handler's signal itself in place of a click in a 3D view.
    emit mouse->snappedPositionClicked(150, 20, 0, 0);
    EXPECT_EQ(pos(), QVector3D(0, 0, 0)) << "no snapping before the position is entered";

    call(FindItem(position, QStringLiteral("xBox")), "setFocus");
    EXPECT_TRUE(editor->property("posInputSelected").toBool());
    EXPECT_TRUE(mouse->getIsSnapping());
    // The point is taken relative to the reference at (100, 0, 0): 150-100 = 50 in x, and y stays
    // 20.
    emit mouse->snappedPositionClicked(150, 20, 0, 0);
    EXPECT_EQ(pos(), QVector3D(50, 20, 0));

    // With the reference turned a quarter about z, the offset (50, 20) is turned back by the same
    // angle: (x, y) becomes (y, -x), which is (20, -50).
    const vtl::rob::RotationTemplate<double> quarter(std::numbers::pi / 2, vtl::rob::Vec3Template<double>(0, 0, 1));
    model->setReferencePose(Pose(vtl::rob::PosTemplate<double>(100, 0, 0), vtl::rob::OrientTemplate<double>(quarter)));
    emit mouse->snappedPositionClicked(150, 20, 0, 0);
    EXPECT_NEAR(pos().x(), 20, 1e-4);
    EXPECT_NEAR(pos().y(), -50, 1e-4);
    EXPECT_NEAR(pos().z(), 0, 1e-4);

    // Entering the orientation ends snapping.
    call(FindItem(orientation, QStringLiteral("yaw")), "setFocus");
    EXPECT_FALSE(editor->property("posInputSelected").toBool());
    EXPECT_FALSE(mouse->getIsSnapping());

    // Alignment: picks data objects; a new reference unchecks it.
    call(FindItem(position, QStringLiteral("xBox")), "setFocus");
    // Snapping must be on at this point, or the check after the click could not show that the
    // button ends it.
    ASSERT_TRUE(mouse->getIsSnapping());
    QObject* tools = qvariant_cast<QObject*>(qmlContext(editor)->contextProperty(QStringLiteral("geometryToolsModel")));
    ASSERT_NE(tools, nullptr);
    click(FindItem(editor, QStringLiteral("selectButton")));
    EXPECT_TRUE(editor->property("checked").toBool());
    EXPECT_FALSE(mouse->getIsSnapping());
    EXPECT_EQ(tools->property("selectMode").toInt(), int(vtl::gui::GeometrySelectModel::Data));
    // Any earlier choice of target belonged to the old reference, so the button is released and
    // its label returns to the prompt.
    model->setReferencePose(Pose(vtl::rob::PosTemplate<double>(0, 0, 0)));
    EXPECT_FALSE(editor->property("checked").toBool());
    EXPECT_EQ(model->property("alignmentLabelText").toString(), QStringLiteral("Click here to select alignment target"));

    // Turns snapping on once more, so that destroying the editor has something to end.
    call(FindItem(position, QStringLiteral("xBox")), "setFocus");
    ASSERT_TRUE(mouse->getIsSnapping());
    call(pane, "destroyPoseEditor");
    // Delivers queued deletions now instead of waiting for the event loop. `editor` and its
    // children must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(mouse->getIsSnapping()) << "a destroyed editor leaves no snapping behind";
}

TEST_F(SpinBoxPane, Screenshot_ShowsEveryInput)
{
    QQuickItem* quaternionView = item("quaternionView");
    ASSERT_NE(quaternionView, nullptr);
    // Shows the four quaternion boxes in this item, so the picture contains that view as well.
    FindItem(quaternionView, QStringLiteral("quaternionCheckBox"))->setProperty("checked", true);
    // A window that is not exposed may not be rendered, so the grab waits for it and then a little
    // longer for the drawing to settle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(200);
    const QImage shot = window->grabWindow();
    ASSERT_FALSE(moduletest::SaveGrab(shot, QStringLiteral("spin-box-pane")).isEmpty());

    // The disabled field: grey text, both arrows disabled.
    QQuickItem* disabled = item("disabledBox");
    QObject* ui = qvariant_cast<QObject*>(qmlContext(disabled)->contextProperty(QStringLiteral("ui")));
    // Compared with the colour the `ui` object supplies, so a change of theme does not break the
    // check.
    EXPECT_EQ(FindItem(disabled, QStringLiteral("input"))->property("color").value<QColor>(),
              ui->property("disabledTextColor").value<QColor>());
    EXPECT_FALSE(FindItem(disabled, QStringLiteral("upBtn"))->isEnabled());
    EXPECT_FALSE(FindItem(disabled, QStringLiteral("downBtn"))->isEnabled());

    // The selected field's border is orange.
    QQuickItem* selected = item("selectedBox");
    // x = 0 at half the height is on the left edge, where the border is drawn and no rounded
    // corner interferes.
    const QPointF corner = selected->mapToScene(QPointF(0, selected->height() / 2));
    const qreal scale = window->effectiveDevicePixelRatio();
    EXPECT_EQ(shot.pixelColor((corner * scale).toPoint()), QColor(QStringLiteral("#EF7E19")));
}

// A move to "p1" at (0, 10, 0) in a task, and the pose editor of
// the numeric-inputs pane.
class PoseEditorAlignment : public SpinBoxPane {
protected:
    // The base runs first. Its ASSERT ends only the base function, so the failure has to be asked
    // for here before anything else is built.
    void SetUp() override
    {
        SpinBoxPane::SetUp();
        if (HasFatalFailure())
            return;
        station = std::make_unique<tasktest::TaskWithItems>();
        move = station->addMove(station->newPath(), "MoveL", "p1");
        move->getTargetItem()->setPose(Pose(Pos(0, 10, 0)));
    }

    // Owned by the fixture and built anew for each test; `move` is a plain pointer obtained from
    // it and is not deleted here.
    std::unique_ptr<tasktest::TaskWithItems> station;
    vtl::task::MoveInst* move = nullptr;
};

TEST_F(PoseEditorAlignment, CheckedButton_AlignsToAChosenMovesTarget)
{
    QQuickItem* editor = FindItem(pane, QStringLiteral("poseEditor"));
    ASSERT_NE(editor, nullptr);
    auto* model = qobject_cast<vtl::gui::PoseEditorModel*>(pane->property("poseModel").value<QObject*>());
    ASSERT_NE(model, nullptr);
    // The target (0, 10, 0) seen from this unrotated reference is (0, 10, -5), which the checks on
    // y and z below expect.
    model->setReferencePose(Pose(Pos(0, 0, 5)));

    QQuickItem* button = FindItem(editor, QStringLiteral("selectButton"));
    QTest::mouseClick(window, Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());
    ASSERT_TRUE(editor->property("checked").toBool());
    QObject* tools = qvariant_cast<QObject*>(qmlContext(editor)->contextProperty(QStringLiteral("geometryToolsModel")));
    EXPECT_EQ(tools->property("selectMode").toInt(), int(vtl::gui::GeometrySelectModel::Data));

    // What a choice in the object tree hands the model while the button is checked.
    model->setAlignmentObject(move->getId());
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Align to p1"));
    const QVector3D pos = editor->property("pos").value<QVector3D>();
    EXPECT_NEAR(pos.y(), 10, 1e-3);
    EXPECT_NEAR(pos.z(), -5, 1e-3) << "relative to the reference";
    // Choosing a target leaves the button pressed, whereas setting a new reference releases it.
    EXPECT_TRUE(editor->property("checked").toBool()) << "each further choice aligns again";
}

} // namespace
