/*
 * Forwards the language to the shared UiLanguage object and keeps no copy, so reading it gives the
 * current value whoever set it. A change takes effect through that object's signal, not in the
 * setter.
 */
#include "plugins/core/OptionsModel.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "esys/UiLanguage.h"

namespace plugin::core {

namespace {
const QString kModuleCatalogue = QStringLiteral("vantrel");
} // namespace

OptionsModel::OptionsModel(QObject* parent) : QObject(parent)
{
    vtl::UiLanguage* language = vtl::UiLanguage::inst();
    language->addCatalogue(this, kModuleCatalogue, {QStringLiteral(":/i18n")});
    warnOfMissingCatalogue();
    // The plug-ins' catalogues are in place by the time this arrives.
    connect(language, &vtl::UiLanguage::languageChanged, this, [this] {
        warnOfMissingCatalogue();
        // Null until setEngine() is called and again once the engine is gone; the signal below is
        // still emitted then.
        if (m_engine)
            m_engine->retranslate();
        emit languageChanged();
    });
}

QString OptionsModel::language() const
{
    return vtl::UiLanguage::inst()->language();
}

void OptionsModel::setLanguage(const QString& language)
{
    vtl::UiLanguage::inst()->setLanguage(language);
}

void OptionsModel::warnOfMissingCatalogue() const
{
    const QString language = vtl::UiLanguage::inst()->language();
    // The source language is exempt from the check; for another one a missing catalogue is only
    // logged, and the language stays set.
    if (language != vtl::UiLanguage::sourceLanguage() && !vtl::UiLanguage::inst()->isInstalled(this, kModuleCatalogue))
        vtl::AppLogger::inst().warn(
            vtl::common::format("No catalogue for the language \"{}\"", language.toStdString()));
}

}  // namespace plugin::core

#include "moc_OptionsModel.cpp"
