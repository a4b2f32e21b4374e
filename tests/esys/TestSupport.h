#pragma once

#include <QString>
#include <QStringList>

class QQmlApplicationEngine;

namespace esystest {

// Folders prepared once by main(): copies of the core plug-in and the test
// plug-ins, so no other plug-in of the build is ever picked up.
struct Folders {
    QString withCore;  // core plug-in and all test plug-ins
    QString coreOnly;  // core plug-in alone
    QString noCore;    // test plug-ins without the core plug-in
};

const Folders& folders();
QQmlApplicationEngine& engine();

// Events recorded by the test plug-ins (application property "esys_test_events").
QStringList takeEvents();

}  // namespace esystest
