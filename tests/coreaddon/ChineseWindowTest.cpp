// The main window of a user who chose Chinese in the options: the ribbon,
// the plug-ins' panes and the widget module all read in Chinese from the
// start, whatever the system locale.
#include "support/EveryPluginWindow.h"
#include "support/MainWindowDriver.h"
#include "support/RunFixtureStation.h"

#include "esys/ActionManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;

TEST(ChineseWindow, RibbonPluginPanesAndModuleReadInTheLanguageChosenInTheOptions)
{
    if (korvelle::test::MainWindow())
        GTEST_SKIP() << "the window was opened in English by another test of this process";
    // The user's earlier choice in the options; the system says English.
    QSettings().setValue(QStringLiteral("language"), QStringLiteral("zh_CN"));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    static QTemporaryDir library;
    QQuickWindow* window = korvelle::test::OpenMainWindowWithEveryPlugin(library);
    if (!window)
        GTEST_SKIP() << "no X display";

    static QTemporaryDir work;
    const fs::path station = fs::path(work.path().toStdString()) / "Cell.msln";
    ASSERT_TRUE(korvelle::test::WriteRunFixtureStation(station, "VOID main()\nEND\n"));
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                       {QString::fromStdString(station.string())}),
              QVariant(true));

    // The event texts read the same choice.
    EXPECT_NE(FindShown(QString::fromUtf8("控制器已创建")), nullptr) << "the controller's event in the log";
    // A plug-in's tab on the ribbon, then its pane in the action dialog.
    QQuickItem* tab = FindByObjectName(QStringLiteral("toolGroupTab_Modeling"));
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(FindShown(QString::fromUtf8("建模")), nullptr);
    ASSERT_TRUE(ClickItem(tab));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createMechanism")));
    EXPECT_NE(FindShown(QString::fromUtf8("机构类型")), nullptr) << "the mechanism pane's own text";
    EXPECT_NE(FindShown(QString::fromUtf8("编译机构")), nullptr);
    EXPECT_EQ(QCoreApplication::translate("ActionDialog", "Close").toStdString(), "关闭") << "the widget module";
    EXPECT_FALSE(korvelle::test::Screenshot(QStringLiteral("chinese_main_window")).isEmpty());
    auto* dialog = window->findChild<QQuickWindow*>(QStringLiteral("actionDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(korvelle::test::Screenshot(QStringLiteral("chinese_mechanism_pane"), dialog).isEmpty());
}

}  // namespace
