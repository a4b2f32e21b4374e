#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace plugin::home {

// The web library server as the settings name it: "web_library/download_url"
// (an address ending in "/download/library") and "web_library/preview_url"
// (ending in "/preview"). Empty addresses, the default, mean offline: nothing
// is probed or fetched. Only https is taken, http only for a loopback host.
class WebLibrary {
public:
    static WebLibrary FromSettings();
    WebLibrary(QString downloadUrl, QString previewUrl);

    // Both addresses are set and acceptable.
    bool isConfigured() const { return m_configured; }
    QString downloadUrl() const { return m_downloadUrl; }
    QString previewUrl() const { return m_previewUrl; }

    // Connects to the download address's host and port (at most 500 ms each
    // way); false when not configured.
    bool probe() const;

    // The file in `libraryFolder`'s "robots" folder that a download address
    // of this server maps to: only download address + "/robots/" + a plain
    // ".vtlib" file name is taken; nothing for any other text.
    std::optional<QString> robotTarget(const QString& url, const QString& libraryFolder) const;

    // True for a file name without folders that ends in ".vtlib".
    static bool IsPlainLibraryName(const QString& name);

private:
    static bool Acceptable(const QUrl& url);

    QString m_downloadUrl;
    QString m_previewUrl;
    bool m_configured = false;
};

} // namespace plugin::home
