/*
 * Runs the core plug-in with QML probe panes in its right pane and checks what panes rely on: the
 * context properties, number and angle helpers, message box, language switch, action dialogs and
 * popups. HostContract loads the probe and takes the QML engine from the application; tests then
 * reach the host's objects by context name and call them through the meta-object system, as they
 * are known here only as QObject. MainWindowPopups builds on that fixture and opens a second pane
 * with menus and popups. Closed windows and panes are deleted later, so tests that check their end
 * deliver the deferred deletes themselves.
 */
#include "CorePluginHost.h"
#include "Screenshots.h"

#include "support/QuickItems.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <cmath>

using vtl::PluginManager;

namespace {

using testsupport::FindItem;

// The core plug-in, loaded alone from a folder of its own, with the probe
// shown in its right pane.
class HostContract : public moduletest::CorePluginHost {
protected:
    // The probe has to be shown before the engine is read. A failed assertion here ends the set-up
    // and keeps the test body from running, so tests may use both pointers unchecked.
    void SetUp() override
    {
        probe = showInRightPane(QStringLiteral("Contract"), QStringLiteral("HostContractProbe.qml"),
                                QStringLiteral("hostContractProbe"));
        ASSERT_NE(probe, nullptr);
        engine = qvariant_cast<QQmlEngine*>(qApp->property("qmlengine"));
        ASSERT_NE(engine, nullptr);
    }

    // Looks a name up in the engine's root context, where panes find it too. A name that is absent
    // or holds no QObject gives null, so callers assert on the result before using it.
    QObject* global(const char* name) const
    {
        return qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QString::fromLatin1(name)));
    }

    // Runs a function of the probe's QML, whose untyped parameters and result travel as QVariant.
    // An invalid argument means "no argument" and selects the call without one. A failed
    // invocation isn't reported here: the result just stays invalid, and the caller's expectation
    // on it fails.
    QVariant call(const char* function, const QVariant& argument = {}) const
    {
        QVariant result;
        if (argument.isValid())
            QMetaObject::invokeMethod(probe, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(probe, function, Q_RETURN_ARG(QVariant, result));
        return result;
    }

    QQmlEngine* engine = nullptr;
    QQuickItem* probe = nullptr;
};

TEST_F(HostContract, EveryNameThePanesRead_IsThereAndOfItsKind)
{
    // The engine keeps the folder's real path; the test's qml/ links to the build's.
    const QString moduleFolder = QFileInfo(folder->filePath(QStringLiteral("qml"))).canonicalFilePath();
    EXPECT_TRUE(engine->importPathList().contains(moduleFolder))
        << "the widget module's folder beside the plug-ins is on the import path";
    EXPECT_EQ(probe->property("missing").toStringList(), QStringList());

    // The probe would tell a missing name.
    const QVariant found = call("missingColours", QStringList{QStringLiteral("paneBgColor"), QStringLiteral("noSuchColor")});
    // This guards the empty list expected above: given one real and one invented colour, the probe
    // must name just the invented one, with its "ui." prefix.
    EXPECT_EQ(found.toStringList(), QStringList{QStringLiteral("ui.noSuchColor")});

    const QVariantMap numbers = call("numbersAsPanesCallThem").toMap();
    EXPECT_TRUE(numbers.value(QStringLiteral("twoDecimals")).toBool());
    EXPECT_FALSE(numbers.value(QStringLiteral("twoDecimalsApart")).toBool());
    EXPECT_FALSE(numbers.value(QStringLiteral("exact")).toBool());
    EXPECT_TRUE(numbers.value(QStringLiteral("roundTrip")).toBool());
    EXPECT_EQ(numbers.value(QStringLiteral("pose")).toString(), QStringLiteral("1,2,3,1,0,0,0"));
}

// The tolerance shrinks with the number of decimals and is finer than rounding to them: at two
// decimals a difference of 0.0009 is equal but 0.004 is not, although 1.004 would also be
// displayed as 1.00. At three decimals the border lies between 0.00004 and 0.0002, at none between
// 0.04 and 0.2.
TEST_F(HostContract, FuzzyEqual_KeepsSmallChangesApartAndRoundingTogether)
{
    QObject* vtl = global("vtl");
    ASSERT_NE(vtl, nullptr);
    auto equal = [vtl](double a, double b) {
        bool result = false;
        // The lambda returns a value, so it can't use ASSERT; a call that doesn't go through
        // records a failure and yields false.
        EXPECT_TRUE(QMetaObject::invokeMethod(vtl, "fuzzyEqual", Q_RETURN_ARG(bool, result), Q_ARG(double, a),
                                              Q_ARG(double, b)));
        return result;
    };
    auto equalAt = [vtl](double a, double b, int decimals) {
        bool result = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(vtl, "fuzzyEqual", Q_RETURN_ARG(bool, result), Q_ARG(double, a),
                                              Q_ARG(double, b), Q_ARG(int, decimals)));
        return result;
    };
    EXPECT_TRUE(equalAt(1.0, 1.0009, 2));
    EXPECT_FALSE(equalAt(1.0, 1.004, 2));
    EXPECT_TRUE(equalAt(12.34, 12.34004, 3));
    EXPECT_FALSE(equalAt(12.34, 12.3402, 3));
    EXPECT_TRUE(equalAt(7.0, 7.04, 0));
    EXPECT_FALSE(equalAt(7.0, 7.2, 0));
    EXPECT_FALSE(equal(0.125, 0.1255)) << "a percent pane's 0.05 % change";
    // Percent panes scale by 100 and back, which may change the last bits of a double; such a
    // round trip must not count as an edit. The values include ones without an exact binary form,
    // a negative one and a large one.
    for (double x : {0.1, 0.3, 1.0 / 3.0, 12.345, 0.0727, -57.29, 123456.789}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(equal(x * 100 / 100, x));
        EXPECT_TRUE(equal(x / 100 * 100, x));
    }
}

TEST_F(HostContract, EulerAngles_RoundTripThroughQuaternions)
{
    QObject* vtl = global("vtl");
    ASSERT_NE(vtl, nullptr);
    EXPECT_EQ(vtl->property("eulerFormat").toString(), QStringLiteral("ZYX"));
    const double angles[] = {-180.0, -135.0, -89.0, -45.0, -10.5, 0.0, 0.25, 33.0, 89.0, 120.0, 179.0};
    for (double roll : angles) {
        for (double pitch : angles) {
            if (std::abs(pitch) > 89.5)
                continue; // pitch stays off the poles and in [-90, 90]
            for (double yaw : angles) {
                SCOPED_TRACE(testing::Message() << roll << ", " << pitch << ", " << yaw);
                // Both types hold floats, hence the tolerance of 0.002 degrees rather than exact
                // equality. Roll and yaw are compared modulo a full turn: for 180 against -180 the
                // difference of 360 leaves a remainder of 0.
                QQuaternion q;
                QVector3D back;
                ASSERT_TRUE(QMetaObject::invokeMethod(vtl, "euler2Quaternion", Q_RETURN_ARG(QQuaternion, q),
                                                      Q_ARG(QVector3D, QVector3D(roll, pitch, yaw))));
                ASSERT_TRUE(QMetaObject::invokeMethod(vtl, "quaternion2Euler", Q_RETURN_ARG(QVector3D, back),
                                                      Q_ARG(QQuaternion, q)));
                // -180 and 180 are one angle.
                auto same = [](double a, double b) { return std::abs(std::remainder(a - b, 360.0)) < 2e-3; };
                EXPECT_TRUE(same(back.x(), roll)) << back.x();
                EXPECT_NEAR(back.y(), pitch, 2e-3);
                EXPECT_TRUE(same(back.z(), yaw)) << back.z();
                EXPECT_LE(std::abs(back.x()), 180.0f);
                EXPECT_LE(std::abs(back.z()), 180.0f);
            }
        }
    }
    // R = Rz(yaw)·Ry(pitch)·Rx(roll): a yaw of 90° alone turns x into y.
    QQuaternion yaw;
    ASSERT_TRUE(QMetaObject::invokeMethod(vtl, "euler2Quaternion", Q_RETURN_ARG(QQuaternion, yaw),
                                          Q_ARG(QVector3D, QVector3D(0, 0, 90))));
    const QVector3D turned = yaw.rotatedVector(QVector3D(1, 0, 0));
    EXPECT_NEAR(turned.y(), 1.0, 1e-6);
    // Switched last, since the round trips and the rotation above are stated for the ZYX order.
    QMetaObject::invokeMethod(core, "setEulerFormat", Q_ARG(QString, QStringLiteral("XYZ")));
    EXPECT_EQ(vtl->property("eulerFormat").toString(), QStringLiteral("XYZ"));
}

TEST_F(HostContract, MessageBox_OpensWithoutWaiting_AndYesRunsTheAnswer)
{
    QVariant shown = call("ask", QStringLiteral("Do you want to delete <b>Robot_1</b> and its task data?"));
    // The box deletes itself after closing, so it is held by a QPointer, which turns null then
    // instead of dangling.
    QPointer<QQuickWindow> box = qobject_cast<QQuickWindow*>(shown.value<QObject*>());
    ASSERT_NE(box, nullptr) << "show() returned before an answer and gives its window";
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->modality(), Qt::ApplicationModal);
    EXPECT_EQ(box->transientParent(), window);
    // The window must be exposed before its buttons are clicked or its picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    QQuickItem* yes = FindItem(box->contentItem(), QStringLiteral("messageBoxButton_Yes"));
    QQuickItem* no = FindItem(box->contentItem(), QStringLiteral("messageBoxButton_No"));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    // The question offers Yes and No; an Ok button would mean the box fell back to another set of
    // buttons.
    EXPECT_EQ(FindItem(box->contentItem(), QStringLiteral("messageBoxButton_Ok")), nullptr);
    EXPECT_FALSE(moduletest::SaveGrab(box->grabWindow(), QStringLiteral("message-box")).isEmpty());
    // The whole screen, as the user sees the box over the main window (only
    // where there is a screen to grab).
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QTest::qWait(100);
        moduletest::SaveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                             QStringLiteral("message-box-over-main-window"));
    }
    EXPECT_FALSE(probe->property("answered").toBool());

    // The click goes to the window at the button's centre in scene coordinates, so it passes
    // through normal event delivery instead of calling the button's handler.
    QTest::mouseClick(box, Qt::LeftButton, {}, yes->mapToScene(yes->boundingRect().center()).toPoint());
    EXPECT_TRUE(probe->property("answered").toBool());
    // The box may already be gone at this point, so the pointer is tested before its visibility is
    // read.
    EXPECT_TRUE(!box || !box->isVisible());
    // Deferred deletes normally wait for control to return to an event loop, and the test body has
    // none running; asking for this event type by name delivers them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull()) << "a closed box goes";
}

// The translation is looked up directly by context and source text, without a pane. Going back to
// en_US must bring the source text back, and leaves no Chinese texts behind in the process.
TEST_F(HostContract, ChineseLanguage_InstallsTheModulesCatalogue)
{
    QObject* options = global("optionsModel");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->property("language").toString(), QStringLiteral("en_US"));
    EXPECT_EQ(QCoreApplication::translate("ActionDialog", "Close"), QStringLiteral("Close"));
    options->setProperty("language", QStringLiteral("zh_CN"));
    EXPECT_EQ(QCoreApplication::translate("ActionDialog", "Close"), QString::fromUtf8("关闭"));
    options->setProperty("language", QStringLiteral("en_US"));
    EXPECT_EQ(QCoreApplication::translate("ActionDialog", "Close"), QStringLiteral("Close"));
}

// The main window's two action dialogs, as plug-in code reaches them.
TEST_F(HostContract, ActionDialogs_TakeTheAssistantsRequests_TheChildWhileItShows)
{
    QQuickWindow* dialog = nullptr;
    QQuickWindow* child = nullptr;
    auto findDialogs = [&] {
        for (QQuickWindow* found : window->findChildren<QQuickWindow*>()) {
            if (found->objectName() == QLatin1String("actionDialog"))
                dialog = found;
            else if (found->objectName() == QLatin1String("childActionDialog"))
                child = found;
        }
    };
    // The search starts at the main window, so both dialogs must be its QObject descendants. It
    // runs again after the first request, because the pointers stay null until the dialogs exist.
    findDialogs();
    EXPECT_EQ(dialog, nullptr) << "the dialogs are made when a pane is first asked for";
    QObject* assistant = global("signalAssistant");
    ASSERT_NE(assistant, nullptr);

    const QString pane = QUrl::fromLocalFile(QStringLiteral(MODULE_TEST_DATA_DIR "/SizedPane.qml")).toString();
    auto paneOf = [](QQuickWindow* w) { return w->property("loaderItem").value<QObject*>(); };
    // The signal is named by its text because the assistant's class isn't known here; a spelling
    // that doesn't match its signature would leave the spy without a connection.
    QSignalSpy opened(assistant, SIGNAL(paneOpened(QVariantList)));

    ASSERT_TRUE(QMetaObject::invokeMethod(assistant, "openActionDialog1", Q_ARG(QString, pane),
                                          Q_ARG(QVariantList, QVariantList{7})));
    findDialogs();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(dialog->requestedFormat().hasAlpha()) << "the frame's shadow needs an alpha buffer";
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_NE(paneOf(dialog), nullptr);
    // The arguments given to openActionDialog1 must come back unchanged with paneOpened, here the
    // list {7}.
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toList(), QVariantList{7});
    QMetaObject::invokeMethod(assistant, "setActionDialogTitle", Q_ARG(QString, QStringLiteral("Translate")));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Translate"));
    // Beside the right pane, above the bottom one, inside the main window.
    EXPECT_LT(dialog->x() + dialog->width(), window->x() + window->width());
    EXPECT_GE(dialog->x(), window->x());
    QTest::qWait(100);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        moduletest::SaveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                             QStringLiteral("action-dialog-over-main-window"));

    // A pane opened from the first dialog's pane: requests go to it while it shows.
    QVariant ignored;
    // openPane is called on the child directly, with each argument wrapped in a QVariant as a QML
    // function expects. The assistant isn't involved in opening it, yet must direct its next
    // requests there.
    ASSERT_TRUE(QMetaObject::invokeMethod(child, "openPane", Q_RETURN_ARG(QVariant, ignored), Q_ARG(QVariant, pane),
                                          Q_ARG(QVariant, QVariantList{8}), Q_ARG(QVariant, QVariantMap{})));
    ASSERT_TRUE(child->isVisible());
    QMetaObject::invokeMethod(assistant, "setActionDialogTitle", Q_ARG(QString, QStringLiteral("Part")));
    EXPECT_EQ(child->property("title").toString(), QStringLiteral("Part"));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Translate"));
    // With both dialogs showing, one close request takes away the child alone; the first dialog
    // and its pane stay.
    QMetaObject::invokeMethod(assistant, "closeActionDialog");
    EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(dialog->isVisible());

    // The window manager's close goes through the dialog's own close.
    QPointer<QObject> shown = paneOf(dialog);
    // The dialog and the assistant each announce paneClosed, so each has a spy: one close must
    // give exactly one signal on both.
    QSignalSpy closed(dialog, SIGNAL(paneClosed()));
    QSignalSpy assistantClosed(assistant, SIGNAL(paneClosed()));
    static_cast<QWindow*>(dialog)->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(assistantClosed.count(), 1);
    // The dialog lets go of its pane at once, whereas the pane object itself lives until the
    // deferred deletes are delivered.
    EXPECT_EQ(paneOf(dialog), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the pane goes with the close";
    QMetaObject::invokeMethod(assistant, "closeActionDialog");
    EXPECT_EQ(closed.count(), 2) << "closing a hidden dialog still announces it";
}

} // namespace

namespace {

// The popups of a pane in the main window, opened as a user opens them.
class MainWindowPopups : public HostContract {
protected:
    // An ASSERT in the base set-up returns from that function alone, so its outcome has to be
    // checked here before window and core are used.
    void SetUp() override
    {
        HostContract::SetUp();
        if (HasFatalFailure())
            return;
        const QString url = QUrl::fromLocalFile(QStringLiteral(MODULE_TEST_DATA_DIR "/PopupProbe.qml")).toString();
        ASSERT_TRUE(QMetaObject::invokeMethod(core, "openRightPane", Q_ARG(QString, QStringLiteral("Popups")),
                                              Q_ARG(QString, url)));
        // Gives the newly requested pane a chance to be built before it is searched for in the
        // window.
        QCoreApplication::processEvents();
        popups = FindItem(window->contentItem(), QStringLiteral("popupProbe"));
        ASSERT_NE(popups, nullptr);
    }

    // Reads a popup through a property of the probe with that name. An unknown name gives null,
    // and the helpers below use the result unchecked, so names must match the probe's.
    QObject* popup(const char* name) const { return popups->property(name).value<QObject*>(); }
    // isOpen reads "visible", which for a Qt Quick popup stays true while it is closing, so its
    // negation means fully gone. opened() below reads "opened", which turns true once the opening
    // transition has ended.
    bool isOpen(const char* name) const { return popup(name)->property("visible").toBool(); }

    // Waits until every named popup is open.
    bool opened(std::initializer_list<const char*> names) const
    {
        // Returns false when the popups aren't all open within the default timeout, so callers
        // assert on it.
        return QTest::qWaitFor([&] {
            for (const char* name : names)
                if (!popup(name)->property("opened").toBool())
                    return false;
            return true;
        });
    }

    QQuickItem* popups = nullptr;
};

TEST_F(MainWindowPopups, MenusAndToolBarPopup_CloseWhenTheActionDialogComesForward_TheVeilStays)
{
    QVariant row;
    ASSERT_TRUE(QMetaObject::invokeMethod(popups, "openMenu", Q_RETURN_ARG(QVariant, row)));
    auto* subMenuRow = row.value<QQuickItem*>();
    ASSERT_NE(subMenuRow, nullptr);
    ASSERT_TRUE(opened({"menu"}));
    QTest::qWait(50);
    // The sub menu is opened by a real click on its row in the main window, after a short pause
    // for the menu to settle.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      subMenuRow->mapToScene(subMenuRow->boundingRect().center()).toPoint());
    ASSERT_TRUE(opened({"subMenu"}));
    EXPECT_EQ(popup("menu")->property("clicked").value<QObject*>(), popup("menu")->property("parent").value<QObject*>())
        << "show() handed the row in and opened at it";
    QTest::qWait(50);
    EXPECT_FALSE(moduletest::SaveGrab(window->grabWindow(), QStringLiteral("main-window-context-menu")).isEmpty());

    QObject* signalBridge = global("signalBridge");
    ASSERT_NE(signalBridge, nullptr);
    // The signal is raised by hand in place of an action dialog coming forward; the menus listen
    // to the bridge, not to a dialog.
    ASSERT_TRUE(QMetaObject::invokeMethod(signalBridge, "actionDialogIsActive"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen("menu") && !isOpen("subMenu"); }));

    // The second half opens three popups together, so one and the same signal must close two of
    // them and leave the veil.
    ASSERT_TRUE(QMetaObject::invokeMethod(popups, "openToolBar"));
    ASSERT_TRUE(opened({"toolBarMenu", "toolBarPopup", "veil"}));
    QTest::qWait(50);
    EXPECT_FALSE(moduletest::SaveGrab(window->grabWindow(), QStringLiteral("main-window-toolbar-popups")).isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(signalBridge, "actionDialogIsActive"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen("toolBarMenu") && !isOpen("toolBarPopup"); }));
    EXPECT_TRUE(isOpen("veil")) << "only its opener closes the veil";
}

} // namespace
