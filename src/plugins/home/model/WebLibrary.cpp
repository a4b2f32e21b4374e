/*
 * Decides whether the online robot library can be used and where a download from it is stored. The
 * constructor trims and checks both configured addresses, and probe and robotTarget refuse to work
 * unless both were accepted. robotTarget maps an address below the download address to a local
 * path and lets through plain file names alone.
 */
#include "plugins/home/model/WebLibrary.h"

#include "common/AppLogger.h"
#include "qmlgui/VantrelSettings.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace plugin::home {

namespace {

QString trimmedAddress(QString text)
{
    text = text.trimmed();
    // Trailing slashes are removed so that appending "/robots/" later gives exactly one separator:
    // "lib//" becomes "lib".
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

WebLibrary WebLibrary::FromSettings()
{
    VantrelSettings settings;
    return WebLibrary(settings.value(QStringLiteral("web_library/download_url")).toString(),
                      settings.value(QStringLiteral("web_library/preview_url")).toString());
}

WebLibrary::WebLibrary(QString downloadUrl, QString previewUrl)
    : m_downloadUrl(trimmedAddress(std::move(downloadUrl))), m_previewUrl(trimmedAddress(std::move(previewUrl)))
{
    // Two empty addresses mean the library is not set up, which is no reason for a warning; a
    // single empty one is.
    if (m_downloadUrl.isEmpty() && m_previewUrl.isEmpty())
        return;
    const QUrl download(m_downloadUrl, QUrl::StrictMode);
    const QUrl preview(m_previewUrl, QUrl::StrictMode);
    m_configured = Acceptable(download) && Acceptable(preview);
    if (!m_configured)
        vtl::AppLogger::inst().warn("The web library addresses are not both https addresses (http only on "
                                    "this computer): the robot library stays offline");
}

bool WebLibrary::Acceptable(const QUrl& url)
{
    // Paths are appended to the address as text, so a query or fragment would swallow them.
    if (!url.isValid() || url.host().isEmpty() || !url.query().isEmpty() || !url.fragment().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    // Stays null when the host is a name instead of a numeric address, hence the separate test for
    // localhost.
    const QHostAddress address(url.host());
    return url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}

// Blocks the calling thread for up to 500 ms while connecting and as long again while closing. It
// shows just that the download host accepts a connection, not that the library is there.
bool WebLibrary::probe() const
{
    if (!m_configured)
        return false;
    const QUrl url(m_downloadUrl);
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(port));
    if (!socket.waitForConnected(500))
        return false;
    socket.disconnectFromHost();
    // The socket may already be closed at this point, and then there is nothing to wait for.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(500);
    return true;
}

bool WebLibrary::IsPlainLibraryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".vtlib")))
        return false;
    // Separators, drive colons and control characters are refused, as is a percent sign, which
    // could stand for an encoded separator.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('%') || c.unicode() < 0x20)
            return false;
    return name.size() > int(sizeof(".vtlib") - 1);
}

std::optional<QString> WebLibrary::robotTarget(const QString& url, const QString& libraryFolder) const
{
    if (!m_configured)
        return std::nullopt;
    const QString prefix = m_downloadUrl + QStringLiteral("/robots/");
    if (!url.startsWith(prefix))
        return std::nullopt;
    // For the rest "arm.vtlib" and the folder "lib/" the result is "lib/robots/arm.vtlib"; a rest
    // of "a/arm.vtlib" gives nullopt.
    const QString name = url.mid(prefix.size());
    if (!IsPlainLibraryName(name))
        return std::nullopt;
    return trimmedAddress(libraryFolder) + QStringLiteral("/robots/") + name;
}

} // namespace plugin::home
