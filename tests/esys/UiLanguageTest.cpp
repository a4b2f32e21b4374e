#include "esys/UiLanguage.h"

#include <gtest/gtest.h>

#include <QSettings>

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

} // namespace
