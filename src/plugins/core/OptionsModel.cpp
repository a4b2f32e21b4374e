#include "plugins/core/OptionsModel.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QSettings>
#include <QTranslator>

namespace plugin::core {

namespace {
const QString kLanguageKey = QStringLiteral("core/language");
const QString kDefaultLanguage = QStringLiteral("en_US");
} // namespace

OptionsModel::OptionsModel(QObject* parent) : QObject(parent)
{
    m_language = QSettings().value(kLanguageKey, kDefaultLanguage).toString();
    installCatalogue();
}

void OptionsModel::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    QSettings().setValue(kLanguageKey, language);
    installCatalogue();
    if (m_engine)
        m_engine->retranslate();
    emit languageChanged();
}

void OptionsModel::installCatalogue()
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    // English is the source language: it has no catalogue.
    if (m_language == kDefaultLanguage || !QCoreApplication::instance())
        return;
    auto* translator = new QTranslator(this);
    const QString file = QStringLiteral(":/i18n/vantrel_%1.qm").arg(m_language);
    if (!translator->load(file)) {
        vtl::AppLogger::inst().warn(
            vtl::common::format("No catalogue for the language \"{}\"", m_language.toStdString()));
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    m_translator = translator;
}

}  // namespace plugin::core
