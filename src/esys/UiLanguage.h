#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTranslator;

namespace vtl {

// The language of the program's texts, one for the module, the window and
// every plug-in: the user's choice in the options (the setting
// "language", a locale name such as "en_US" or "zh_CN"), never the
// system locale, so no two catalogues can disagree. Each catalogue added
// here is installed for that language and installed again for a new one
// before `languageChanged` tells the listeners to retranslate.
class UiLanguage : public QObject {
    Q_OBJECT
public:
    static UiLanguage* inst();

    // The language the texts are written in: it needs no catalogue.
    static QString sourceLanguage();
    // The stored choice (the source language when none), taking over the
    // key earlier versions stored it under.
    static QString StoredLanguage();

    QString language() const { return m_language; }
    // Stores the choice, reinstalls every catalogue, then emits.
    void setLanguage(const QString& language);

    // Adds "<baseName>_<language>.qm" from the first of `folders` (file
    // folders or resource folders like ":/i18n") that holds it, now and on
    // each change of language, until `owner` goes. Returns whether one is
    // installed for the current language.
    bool addCatalogue(QObject* owner, const QString& baseName, const QStringList& folders);
    // Whether `owner`'s catalogue `baseName` is installed now.
    bool isInstalled(const QObject* owner, const QString& baseName) const;
    // Runs `apply` now and again after each change of language while
    // `owner` lives: for texts handed on already translated, such as the
    // titles a plug-in gives the main window, which only their giver can
    // translate again.
    void follow(QObject* owner, std::function<void()> apply);

signals:
    void languageChanged(const QString& language);

private:
    UiLanguage();

    struct Catalogue {
        QPointer<QObject> owner;
        QString baseName;
        QStringList folders;
        QPointer<QTranslator> translator;
    };
    void install(Catalogue& catalogue);
    static void uninstall(Catalogue& catalogue);
    void dropGoneOwners();

    QString m_language;
    std::vector<Catalogue> m_catalogues;
};

}  // namespace vtl
