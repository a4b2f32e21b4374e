/*
 * Checks when a number proposed to a spin box wrapper becomes its value, and how the wrapper keeps
 * its text input, feed and tip area in step. Most checks are rows of a table: each row gets a
 * fresh engine and control, is set up, and then performs one act while value signals are counted.
 * The value held, the signal count and the number shown in the input are compared afterwards. Two
 * further tests declare their own QML, because they check what has happened by the time a
 * component is complete.
 */
#include "qmlgui/qmlmodule/TSpinBoxWrapper.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <memory>

using vtl::gui::TSpinBoxWrapper;

namespace {

// The wrapper as the spin box control holds it: a text input named "input",
// and two try functions a pane could give it.
const char* const kControl = R"(
import QtQuick
import vantrel
TSpinBoxWrapper {
    property var tried: []
    property real elsewhere: NaN
    // Commits the proposal, as the control's own try function does.
    property var commit: function(v) { tried.push(v); value = v }
    // Hands the proposal to a model, as panes do.
    property var handOver: function(v) { tried.push(v); elsewhere = v }
    function triedText() { return tried.join(",") }
    TextInput { objectName: "input"; property real editingValue: NaN }
}
)";

// The engine is declared before the wrapper, so it is destroyed after it and the QML object never
// outlives its engine. The input belongs to the wrapper's object tree and is only borrowed here.
struct Control {
    QQmlEngine engine;
    std::unique_ptr<TSpinBoxWrapper> wrapper;
    QObject* input = nullptr;

    // A constructor cannot return a failure, so a QML error is recorded and both pointers stay
    // null. Whoever builds a Control has to check them before use.
    Control()
    {
        engine.addImportPath(QStringLiteral(KORVELLE_QML_DIR));
        QQmlComponent component(&engine);
        component.setData(kControl, QUrl(QStringLiteral("file:///spin-box-test/Control.qml")));
        wrapper.reset(qobject_cast<TSpinBoxWrapper*>(component.create()));
        if (!wrapper)
            ADD_FAILURE() << component.errorString().toStdString();
        else
            input = wrapper->findChild<QObject*>(QStringLiteral("input"));
    }

    // The functions are held in var properties, which arrive as a QVariant around a QJSValue. The
    // result is tied to this control's engine and must not be handed to another control.
    QJSValue function(const char* name) const { return wrapper->property(name).value<QJSValue>(); }
    QString tried() const
    {
        QVariant text;
        // An untyped QML function returns a QVariant, so the return argument must be one too.
        // Proposals are joined with commas: one call with 3 reads "3", a second would make it
        // "3,3".
        QMetaObject::invokeMethod(wrapper.get(), "triedText", Q_RETURN_ARG(QVariant, text));
        return text.toString();
    }
};

// One row: the value and the signal count are those expected after the act, and signals raised
// during the set-up are not counted.
struct Case {
    const char* name;
    std::function<void(Control&)> setUp;
    std::function<void(TSpinBoxWrapper&)> act;
    double value;
    int valueSignals;
    // Further checks, given the control after the act.
    std::function<void(Control&)> check;
};

const std::vector<Case>& cases()
{
    // Rows that set no decimals use the default tolerance: from 1.0, a move of 0.0004 is dropped
    // and one of 0.002 taken. In the snapping rows the grid starts at 0 with step 0.5, so 1.3 is
    // 2.6 steps and becomes 3 steps, 1.5, while 1.2 is 2.4 steps and becomes 1.0. 1.25 is exactly
    // 2.5 steps, a true tie because both numbers are exact in binary.
    static const std::vector<Case> table{
        {"a change below the decimals' tolerance is no change",
         [](Control& c) { c.wrapper->forceValue(1.0); }, [](TSpinBoxWrapper& w) { w.setValue(1.0004); }, 1.0, 0, {}},
        {"a change at the decimals' tolerance is taken",
         [](Control& c) { c.wrapper->forceValue(1.0); }, [](TSpinBoxWrapper& w) { w.setValue(1.002); }, 1.002, 1, {}},
        {"a value outside the range is dropped, not clamped",
         [](Control& c) { c.wrapper->setFrom(-10); c.wrapper->setTo(10); },
         [](TSpinBoxWrapper& w) { w.setValue(12); }, 0.0, 0, {}},
        {"a forced value ignores the range",
         [](Control& c) { c.wrapper->setFrom(-10); c.wrapper->setTo(10); },
         [](TSpinBoxWrapper& w) { w.forceValue(12); }, 12.0, 1, {}},
        {"snapping rounds up to the grid",
         [](Control& c) { c.wrapper->setSnapToStep(true); c.wrapper->setFrom(0); c.wrapper->setStep(0.5); },
         [](TSpinBoxWrapper& w) { w.setValue(1.3); }, 1.5, 1, {}},
        {"snapping rounds down to the grid",
         [](Control& c) { c.wrapper->setSnapToStep(true); c.wrapper->setFrom(0); c.wrapper->setStep(0.5); },
         [](TSpinBoxWrapper& w) { w.setValue(1.2); }, 1.0, 1, {}},
        {"snapping takes halves away from zero",
         [](Control& c) { c.wrapper->setSnapToStep(true); c.wrapper->setFrom(0); c.wrapper->setStep(0.5); },
         [](TSpinBoxWrapper& w) { w.setValue(1.25); }, 1.5, 1, {}},
        {"a step of 0 snaps nothing (no NaN)",
         [](Control& c) { c.wrapper->setSnapToStep(true); c.wrapper->setStep(0); },
         [](TSpinBoxWrapper& w) { w.setValue(1.3); }, 1.3, 1,
         [](Control& c) { EXPECT_EQ(c.wrapper->step(), 0.0); }},
        {"a try function that commits sets the value once",
         [](Control& c) { c.wrapper->setImmediately(false); c.wrapper->setTryValue(c.function("commit")); },
         [](TSpinBoxWrapper& w) { w.setValue(3); }, 3.0, 1,
         [](Control& c) { EXPECT_EQ(c.tried(), QStringLiteral("3")); }},
        {"a try function that hands the value over leaves it",
         [](Control& c) { c.wrapper->setImmediately(false); c.wrapper->setTryValue(c.function("handOver")); },
         [](TSpinBoxWrapper& w) { w.setValue(3); }, 0.0, 0,
         [](Control& c) {
             EXPECT_EQ(c.tried(), QStringLiteral("3"));
             // This property starts as NaN, so 3 can only have come from the try function.
             EXPECT_EQ(c.wrapper->property("elsewhere").toDouble(), 3.0);
         }},
        {"without a try function nothing is ever taken",
         [](Control& c) { c.wrapper->setImmediately(false); },
         [](TSpinBoxWrapper& w) { w.setValue(3); w.setValue(-4); }, 0.0, 0, {}},
        {"a negative step and a small step not below the step are ignored",
         [](Control&) {},
         [](TSpinBoxWrapper& w) {
             // The table's own spy watches the value alone, so signals of other properties are
             // counted within the act.
             QSignalSpy steps(&w, &TSpinBoxWrapper::stepChanged);
             QSignalSpy miniSteps(&w, &TSpinBoxWrapper::miniStepChanged);
             w.setStep(-1);
             // NaN compares false with everything, so a plain test for "less than 0" would let it
             // through.
             w.setStep(std::nan(""));
             // The step is still 1 here, so 2 is not below it.
             w.setMiniStep(2);
             EXPECT_EQ(steps.count() + miniSteps.count(), 0);
         },
         0.0, 0,
         [](Control& c) {
             EXPECT_EQ(c.wrapper->step(), 1.0);
             EXPECT_EQ(c.wrapper->miniStep(), 0.1);
         }},
        {"negative decimals are stored as 0",
         [](Control&) {},
         [](TSpinBoxWrapper& w) {
             QSignalSpy decimals(&w, &TSpinBoxWrapper::decimalsChanged);
             w.setDecimals(-3);
             // Unlike a negative step, the write is not dropped: it is corrected to 0 and
             // announced.
             EXPECT_EQ(decimals.count(), 1);
         },
         0.0, 0, [](Control& c) { EXPECT_EQ(c.wrapper->decimals(), 0); }},
        {"narrowing the range leaves a value now outside it",
         [](Control& c) { c.wrapper->forceValue(5); },
         [](TSpinBoxWrapper& w) { w.setFrom(0); w.setTo(2); }, 5.0, 0, {}},
        {"a try function is replaced only by another function",
         [](Control& c) { c.wrapper->setImmediately(false); c.wrapper->setTryValue(c.function("commit")); },
         [](TSpinBoxWrapper& w) {
             QSignalSpy tries(&w, &TSpinBoxWrapper::tryValueChanged);
             // A number is not callable, so the commit function set before stays in place and
             // still receives the 7 below.
             w.setTryValue(QJSValue(42));
             EXPECT_EQ(tries.count(), 0);
             w.setValue(7);
         },
         7.0, 1, [](Control& c) { EXPECT_EQ(c.tried(), QStringLiteral("7")); }},
    };
    return table;
}

} // namespace

TEST(TSpinBoxWrapper, EdgeCases)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Control control;
        // A failed assertion leaves the whole test, so the rows after this one are not run either.
        ASSERT_NE(control.wrapper, nullptr);
        ASSERT_NE(control.input, nullptr);
        c.setUp(control);
        // Attached after the set-up, so that a value forced there, such as 1.0, does not add to
        // the count.
        QSignalSpy values(control.wrapper.get(), &TSpinBoxWrapper::valueChanged);
        c.act(*control.wrapper);
        EXPECT_DOUBLE_EQ(control.wrapper->getValue(), c.value);
        EXPECT_EQ(values.count(), c.valueSignals);
        // The text input always shows the value held.
        EXPECT_DOUBLE_EQ(control.input->property("editingValue").toDouble(), control.wrapper->getValue());
        // Rows without further checks hold an empty function, and calling one would throw.
        if (c.check)
            c.check(control);
    }
}

TEST(TSpinBoxWrapper, Completion_ShowsTheDeclaredValueInTheInput)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(KORVELLE_QML_DIR));
    QQmlComponent component(&engine);
    // The input sits one level down, inside a plain item, so it is found only by a search through
    // all descendants. Its number has no initial value and reads 0 until the wrapper writes to it.
    component.setData("import QtQuick\nimport vantrel\n"
                      "TSpinBoxWrapper { value: 4.25; Item { Item { objectName: \"input\"; property real editingValue } } }",
                      QUrl(QStringLiteral("file:///spin-box-test/Nested.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* input = object->findChild<QObject*>(QStringLiteral("input"));
    ASSERT_NE(input, nullptr);
    EXPECT_DOUBLE_EQ(input->property("editingValue").toDouble(), 4.25);
}

// The feed is forced once every property is set (here the decimals after it),
// and later on each change past the range; the tip's area is made once, in
// the control's own scope, the first time there is a tip.
TEST(TSpinBoxWrapper, Completion_ForcesTheFeedAndMakesTheTipAreaOnlyForATip)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(KORVELLE_QML_DIR));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport vantrel\n"
                      "TSpinBoxWrapper {\n"
                      "    id: box\n"
                      "    property int made: 0\n"
                      "    bind: 0.00002\n"
                      "    decimals: 5\n"
                      "    to: 1\n"
                      "    tipArea: Component { Item { parent: box; objectName: box.tipText; Component.onCompleted: box.made += 1 } }\n"
                      "    TextInput { objectName: \"input\"; property real editingValue }\n"
                      "}",
                      QUrl(QStringLiteral("file:///spin-box-test/Feed.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* box = qobject_cast<TSpinBoxWrapper*>(object.get());
    ASSERT_NE(box, nullptr) << component.errorString().toStdString();
    // With the default decimals a move from 0 to 0.00002 would be below the tolerance. Holding it
    // shows that the feed was applied with the 5 decimals declared after it.
    EXPECT_DOUBLE_EQ(box->getValue(), 0.00002);
    EXPECT_EQ(box->property("made").toInt(), 0) << "no tip, no area";

    // The upper end is 1, so 3 is held only because the feed is forced past the range.
    box->setBind(3);
    EXPECT_DOUBLE_EQ(box->getValue(), 3);

    box->setTipText(QStringLiteral("first"));
    // The second tip must reuse the area: its object name is bound to the tip text, so it changes
    // to "second" while the count of areas made stays 1.
    box->setTipText(QStringLiteral("second"));
    EXPECT_EQ(box->property("made").toInt(), 1);
    auto* area = box->findChild<QQuickItem*>(QStringLiteral("second"));
    ASSERT_NE(area, nullptr) << "the area follows the tip and sits in the control";
    // The search above follows object ownership, while this is the visual parent. Qt keeps the two
    // apart, so both are checked.
    EXPECT_EQ(area->parentItem(), box);
}
