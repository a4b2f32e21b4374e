#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>

#include <memory>
#include <vector>

namespace {

// Animation time that moves only when the test says so. The clock goes on
// across drivers: Qt's animation timer keeps the last time it saw.
class ManualDriver : public QAnimationDriver {
public:
    void step()
    {
        ++now;
        advance();
    }
    qint64 elapsed() const override { return now; }

private:
    static inline qint64 now = 0;
};

// Steps the clock a millisecond at a time and notes, per dot, each moment
// its opacity leaves 0 to rise, counted from the first rise of dot 0.
std::vector<std::vector<qint64>> riseTimes(ManualDriver& driver, const std::vector<QObject*>& dots, qint64 until)
{
    std::vector<std::vector<qint64>> rises(dots.size());
    std::vector<double> last(dots.size(), 0.0);
    qint64 origin = -1;
    for (qint64 t = 1; t <= until; ++t) {
        driver.step();
        QCoreApplication::processEvents();
        for (size_t i = 0; i < dots.size(); ++i) {
            const double opacity = dots[i]->property("opacity").toDouble();
            if (last[i] == 0.0 && opacity > 0.0) {
                if (origin < 0)
                    origin = t - 1;
                rises[i].push_back(t - 1 - origin);
            }
            last[i] = opacity;
        }
    }
    return rises;
}

} // namespace

TEST(EditingPrompt, DotsRiseOnTheirOwnCycles_PauseIncluded)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(KORVELLE_QML_DIR));
    QQmlPropertyMap theme;
    theme.insert(QStringLiteral("contentTextColor"), QColor(Qt::white));
    theme.insert(QStringLiteral("disabledTextColor"), QColor(Qt::gray));
    engine.rootContext()->setContextProperty(QStringLiteral("ui"), &theme);

    ManualDriver driver;
    driver.install();
    QQmlComponent component(&engine);
    component.setData("import vantrel\nEditingPromptButton {}\n", QUrl(QStringLiteral("file:///prompt-test/Prompt.qml")));
    std::unique_ptr<QObject> prompt(component.create());
    ASSERT_NE(prompt, nullptr) << component.errorString().toStdString();
    std::vector<QObject*> dots;
    for (const char* name : {"dot0", "dot1", "dot2"}) {
        dots.push_back(testsupport::FindItem(qobject_cast<QQuickItem*>(prompt.get()), QString::fromLatin1(name)));
        ASSERT_NE(dots.back(), nullptr) << name;
    }

    prompt->setProperty("run", true);
    QCoreApplication::processEvents();
    const auto rises = riseTimes(driver, dots, 2500);
    driver.uninstall();

    // Cycles of 1000, 1333 and 1666 ms: a fixed offset would put the
    // second rises at 1000, 1333 and 1666 instead.
    const std::vector<std::vector<qint64>> expected{{0, 1000, 2000}, {333, 1666}, {666, 2332}};
    for (size_t i = 0; i < dots.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "dot " << i);
        ASSERT_EQ(rises[i].size(), expected[i].size());
        for (size_t k = 0; k < expected[i].size(); ++k)
            EXPECT_NEAR(rises[i][k], expected[i][k], 2);
    }
}
