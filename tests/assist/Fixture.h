#pragma once

#include "common/AppLogger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace assist::test {

// A window made from a fixture file of tests/data/assist; the sibling files
// there are its components.
class WindowFixture : public ::testing::Test {
protected:
    QQuickWindow* load(const char* file, const QVariantMap& properties = {})
    {
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(KORVELLE_TEST_DATA_DIR "/assist/") + file));
        window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(properties)));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (!window)
            return nullptr;
        settle();
        return window.get();
    }

    // Makes the window the focus window, as a user's click on it would.
    bool focus()
    {
        window->requestActivate();
        return QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == window.get(); }, 2000);
    }

    // The hook records objects once the event loop has run; a shown window
    // has laid out its items.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QTest::qWait(20);
    }

    template <class T = QObject>
    T* child(const char* objectName) const
    {
        return window->findChild<T*>(QString::fromLatin1(objectName));
    }

    // What the log has gained since the fixture was made.
    QString newLogText() const
    {
        QFile file(QString::fromStdString(vtl::AppLogger::inst().file().string()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        file.seek(logStart);
        return QString::fromUtf8(file.readAll());
    }

    void TearDown() override
    {
        window.reset();
        settle();
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    qint64 logStart = [] {
        vtl::AppLogger::inst().info("fixture");
        QFile file(QString::fromStdString(vtl::AppLogger::inst().file().string()));
        return file.exists() ? file.size() : 0;
    }();
};

} // namespace assist::test
