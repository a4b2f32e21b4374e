#include "esys/UiLanguage.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QSettings>
#include <QStringList>

namespace {

// A user who chose Chinese before the choice moved to the application's
// "language" setting keeps it; a choice under the new key wins.
TEST(UiLanguage, StoredChoiceSurvivesTheEarlierKey)
{
    QSettings settings;
    settings.remove(QStringLiteral("language"));
    settings.setValue(QStringLiteral("core/language"), QStringLiteral("zh_CN"));
    EXPECT_EQ(vtl::UiLanguage::StoredLanguage(), QStringLiteral("zh_CN"));
    EXPECT_EQ(settings.value(QStringLiteral("language")).toString(), QStringLiteral("zh_CN"));
    EXPECT_FALSE(settings.contains(QStringLiteral("core/language")));

    settings.setValue(QStringLiteral("core/language"), QStringLiteral("zh_CN"));
    settings.setValue(QStringLiteral("language"), QStringLiteral("en_US"));
    EXPECT_EQ(vtl::UiLanguage::StoredLanguage(), QStringLiteral("en_US"));

    settings.remove(QStringLiteral("core/language"));
    settings.remove(QStringLiteral("language"));
    EXPECT_EQ(vtl::UiLanguage::StoredLanguage(), vtl::UiLanguage::sourceLanguage());
}

// A text handed on translated is given again after each change of
// language, until the object that gives it goes.
TEST(UiLanguage, FollowedTextsAreGivenNowAndAfterEachChangeWhileTheirOwnerLives)
{
    auto* language = vtl::UiLanguage::inst();
    const QString before = language->language();
    const QString other = before == QLatin1String("zh_CN") ? QStringLiteral("en_US") : QStringLiteral("zh_CN");
    QStringList given;
    {
        QObject owner;
        language->follow(&owner, [&] { given << language->language(); });
        ASSERT_EQ(given, QStringList{before});
        language->setLanguage(other);
        language->setLanguage(other);
        EXPECT_EQ(given, (QStringList{before, other})) << "no change, nothing given";
    }
    language->setLanguage(before);
    EXPECT_EQ(given.size(), 2) << "the owner is gone";
    QSettings().remove(QStringLiteral("language"));
}

} // namespace
