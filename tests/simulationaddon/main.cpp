#include <QCoreApplication>

#include <gtest/gtest.h>

// The model's queued connections need an event loop to run in.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
