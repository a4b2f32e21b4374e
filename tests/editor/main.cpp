// The editor tests draw with Qt Quick's software renderer: on the X display
// when there is one, offscreen otherwise.
#include "support/Display.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

int main(int argc, char** argv)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
