// Test libraries as an SDK user writes them: one Qt Test class each, handed
// over by vtl_sdktest_metaobj. Which class a library holds is chosen when it
// is built.
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTest>

namespace {

// The plug-in never ends the program: the test does, once it is done.
void quitWhenDone()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace

#if defined(SAMPLE_PASSING)
class SamplePassingTest : public QObject {
    Q_OBJECT
private slots:
    void addsUp() { QCOMPARE(1 + 1, 2); }
    void seesTheApplication() { QVERIFY(QCoreApplication::instance()); }
    void cleanupTestCase() { quitWhenDone(); }
};
using SampleTest = SamplePassingTest;
#elif defined(SAMPLE_FAILING)
class SampleFailingTest : public QObject {
    Q_OBJECT
private slots:
    void passes() { QVERIFY(true); }
    void failsOnce() { QCOMPARE(1 + 1, 3); }
    void failsTwice() { QVERIFY2(false, "on purpose"); }
    void cleanupTestCase() { quitWhenDone(); }
};
using SampleTest = SampleFailingTest;
#elif defined(SAMPLE_NOT_CONSTRUCTIBLE)
class SampleNeedsArgumentTest : public QObject {
    Q_OBJECT
public:
    explicit SampleNeedsArgumentTest(int value) : value(value) {}
private slots:
    void neverRuns() { QVERIFY(value > 0); }
    void cleanupTestCase() { quitWhenDone(); }

private:
    int value;
};
using SampleTest = SampleNeedsArgumentTest;
#endif

#if defined(SAMPLE_NO_SYMBOL)
extern "C" __attribute__((visibility("default"))) int vtl_sdktest_other() { return 1; }
#else
extern "C" __attribute__((visibility("default"))) const QMetaObject* vtl_sdktest_metaobj()
{
    return &SampleTest::staticMetaObject;
}
#include "SampleTests.moc"
#endif
