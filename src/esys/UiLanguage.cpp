/*
 * Holds the chosen language and keeps one translator per owner and base name in step with it. Both
 * addCatalogue and setLanguage go through install, which replaces an entry's translator. A change
 * is stored first, then the catalogues are reinstalled, and only then does languageChanged run the
 * callbacks registered with follow, so these already see the new texts.
 */
#include "esys/UiLanguage.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <algorithm>

namespace vtl {

namespace {
// The application setting that the event texts read too.
const QString kLanguageKey = QStringLiteral("language");
const QString kEarlierLanguageKey = QStringLiteral("core/language");
}  // namespace

UiLanguage* UiLanguage::inst()
{
    // Never deleted, so no destructor runs at process exit.
    static UiLanguage* language = new UiLanguage;
    return language;
}

QString UiLanguage::sourceLanguage()
{
    return QStringLiteral("en_US");
}

QString UiLanguage::StoredLanguage()
{
    // A default QSettings is located by the organisation and application names, so those must be
    // set before the first call.
    QSettings settings;
    // Earlier versions kept the choice under a key of their own: taken over
    // once, so a user's language survives the update.
    if (!settings.contains(kLanguageKey) && settings.contains(kEarlierLanguageKey)) {
        settings.setValue(kLanguageKey, settings.value(kEarlierLanguageKey));
        settings.remove(kEarlierLanguageKey);
    }
    const QString language = settings.value(kLanguageKey).toString();
    return language.isEmpty() ? sourceLanguage() : language;
}

UiLanguage::UiLanguage() : m_language(StoredLanguage()) {}

void UiLanguage::setLanguage(const QString& language)
{
    const QString chosen = language.isEmpty() ? sourceLanguage() : language;
    // With "en_US" current, an empty string also ends here: nothing is stored or emitted.
    if (chosen == m_language)
        return;
    m_language = chosen;
    QSettings().setValue(kLanguageKey, chosen);
    dropGoneOwners();
    for (Catalogue& catalogue : m_catalogues)
        install(catalogue);
    emit languageChanged(chosen);
}

bool UiLanguage::addCatalogue(QObject* owner, const QString& baseName, const QStringList& folders)
{
    dropGoneOwners();
    auto found = std::find_if(m_catalogues.begin(), m_catalogues.end(), [&](const Catalogue& catalogue) {
        return catalogue.owner == owner && catalogue.baseName == baseName;
    });
    // Adding the same owner and base name again replaces the folders instead of stacking a second
    // translator.
    if (found == m_catalogues.end())
        found = m_catalogues.insert(m_catalogues.end(), Catalogue{owner, baseName, {}, {}});
    found->folders = folders;
    install(*found);
    // Also false for the source language, but the entry stays, so a later setLanguage can install
    // it.
    return !found->translator.isNull();
}

bool UiLanguage::isInstalled(const QObject* owner, const QString& baseName) const
{
    return std::any_of(m_catalogues.begin(), m_catalogues.end(), [&](const Catalogue& catalogue) {
        return catalogue.owner == owner && catalogue.baseName == baseName && catalogue.translator;
    });
}

void UiLanguage::follow(QObject* owner, std::function<void()> apply)
{
    if (!owner || !apply)
        return;
    apply();
    // The owner is the connection's context, so Qt drops the connection when it is destroyed.
    connect(this, &UiLanguage::languageChanged, owner, [apply = std::move(apply)] { apply(); });
}

void UiLanguage::install(Catalogue& catalogue)
{
    // Comes before the early return, so switching back to the source language still removes the
    // old translator.
    uninstall(catalogue);
    if (m_language == sourceLanguage() || !catalogue.owner || !QCoreApplication::instance())
        return;
    // The translator is the owner's child, so it goes when the owner goes.
    auto* translator = new QTranslator(catalogue.owner);
    for (const QString& folder : catalogue.folders) {
        if (translator->load(QLocale(m_language), catalogue.baseName, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            catalogue.translator = translator;
            AppLogger::inst().debug(
                common::format("Translation {} installed", translator->filePath().toStdString()));
            return;
        }
    }
    AppLogger::inst().debug(common::format("No catalogue {} for the language \"{}\"",
                                           catalogue.baseName.toStdString(), m_language.toStdString()));
    delete translator;
}

void UiLanguage::uninstall(Catalogue& catalogue)
{
    if (!catalogue.translator)
        return;
    QCoreApplication::removeTranslator(catalogue.translator);
    // Deleting clears the QPointer, so isInstalled reports false until another translator is
    // installed.
    delete catalogue.translator;
}

void UiLanguage::dropGoneOwners()
{
    // The translators of these entries went with their owners, as children, so only the records
    // are left to erase.
    std::erase_if(m_catalogues, [](const Catalogue& catalogue) { return catalogue.owner.isNull(); });
}

}  // namespace vtl

#include "moc_UiLanguage.cpp"
