#pragma once

#include "support/MainWindowDriver.h"

#include "esys/ActionManager.h"
#include "sdformat/SdfManager.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace modelingtest {

inline QQuickWindow* actionDialog()
{
    return korvelle::test::ActionDialog();
}

// Opens the menu of a Modeling button, clicks its entry and waits for the
// action dialog of that title. Under load a click can land while the last
// dialog is still closing and open no menu: clicked again until the entry
// shows, each click waited for by the entry itself.
inline bool openFromMenu(const QString& button, const QString& entry, const QString& title)
{
    bool shown = korvelle::test::FindShownNow(entry) != nullptr;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt)
        shown = korvelle::test::ClickItem(korvelle::test::FindByObjectName(button)) &&
                korvelle::test::FindShown(entry) != nullptr;
    if (!shown || !korvelle::test::ClickText(entry))
        return false;
    QQuickWindow* dialog = actionDialog();
    return dialog && QTest::qWaitFor([&] { return dialog->isVisible() && dialog->property("title").toString() == title; },
                                     5000);
}

// The newest registered object of that kind and name; 0 when there is none.
template <typename T>
unsigned named(const std::string& name)
{
    unsigned found = 0;
    sdf::SdfManager::ForEach<T>([&](unsigned id, T* object) {
        if (object->getName() == name && id > found)
            found = id;
    });
    return found;
}

// The real main window with the core, modeling, controller, task-data and
// home plug-ins (a compiled robot gets its controller, a reopened station its
// tasks, a failed build its line in the event log), on a new station, showing the Modeling tool group; open panes are
// closed after each test.
class ModelingWindow : public ::testing::Test
{
protected:
    static void OpenStation(const QString& name)
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(MODELING_PLUGIN_FILE), QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(HOME_PLUGIN_FILE)});
        if (!window)
            return;
        static QTemporaryDir folder;
        opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.newStation"),
                                                          {name, folder.path(), false}) == QVariant(true);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Modeling")));
        ASSERT_NE(korvelle::test::FindByObjectName(QStringLiteral("modelingMenuBar")), nullptr);
    }

    void TearDown() override
    {
        for (const char* name : {"childActionDialog", "actionDialog"})
            if (auto* dialog = korvelle::test::MainWindow()->findChild<QQuickWindow*>(QString::fromLatin1(name)))
                QMetaObject::invokeMethod(dialog, "close");
        // The next test finds the tool bar scrolled back to its first tool.
        if (QQuickItem* strip = korvelle::test::FindByObjectName(QStringLiteral("toolGroupStrip")))
            strip->setProperty("contentX", 0);
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace modelingtest
