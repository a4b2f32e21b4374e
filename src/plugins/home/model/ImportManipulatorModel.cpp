/*
 * Narrows the source model to the rows of one family and downloads robot models. A download
 * request first goes to m_web, which turns the address into a target file or refuses it, then to a
 * set of running targets shared by all instances, and only then to WebDownloader. Its progress
 * callback ends in report(), which shows it as the process text.
 */
#include "plugins/home/model/ImportManipulatorModel.h"

#include "plugins/home/model/RobotLibraryModel.h"
#include "sdk/SdkMetaTypes.h"

#include "common/AppLogger.h"
#include "common/Paths.h"
#include "network/WebDownloader.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>

namespace plugin::home {

namespace {

// Target files being fetched now: one download per file.
QSet<QString>& downloading()
{
    // No lock guards the set, so downloadModel() and the progress callbacks have to run on the
    // same thread.
    static QSet<QString> files;
    return files;
}

} // namespace

ImportManipulatorModel::ImportManipulatorModel(QObject* parent)
    : ImportManipulatorModel(FilteredRobotsModel::inst(), WebLibrary::FromSettings(), parent)
{
}

ImportManipulatorModel::ImportManipulatorModel(FilteredRobotsModel* source, WebLibrary web, QObject* parent)
    : QSortFilterProxyModel(parent), m_web(std::move(web))
{
    setSourceModel(source);
}

void ImportManipulatorModel::setProcess(const QString& text)
{
    if (text == m_process)
        return;
    m_process = text;
    emit processChanged();
}

void ImportManipulatorModel::setFamily(const QString& fn)
{
    // An empty family is ignored and the former filter stays.
    if (fn.isEmpty())
        return;
    m_family = fn;
    invalidateFilter();
}

QVariantMap ImportManipulatorModel::get(int row) const
{
    QVariantMap values;
    // Counts the rows that pass the filter, not those of the source model.
    if (row < 0 || row >= rowCount())
        return values;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        values.insert(QString::fromUtf8(it.value()), index(row, 0).data(it.key()));
    return values;
}

bool ImportManipulatorModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    // The row is one of the source model's, so it is looked up there; the proxy's own index()
    // would expect a filtered row.
    return sourceModel()->index(row, 0, parent).data(RobotLibraryModel::FamilyRole).toString() == m_family;
}

void ImportManipulatorModel::report(unsigned percent, bool ok)
{
    // 42 with ok gives "42%"; on failure the number is ignored. Unlike setProcess(), this signals
    // even when the text stays the same.
    m_process = ok ? QStringLiteral("%1%").arg(percent) : QStringLiteral("Failed!");
    emit processChanged();
}

void ImportManipulatorModel::downloadModel(const QString& url)
{
    const QString library = QString::fromStdString(vtl::common::GetLibraryPath().generic_string());
    const std::optional<QString> target = m_web.robotTarget(url, library);
    if (!target) {
        vtl::AppLogger::inst().warn("Not fetched: " + url.toStdString() + " is no robot model of the web library");
        report(100, false);
        return;
    }
    // A repeated request ends here without a report, so this model's process text stays as it was.
    if (downloading().contains(*target)) {
        vtl::AppLogger::inst().info("Already being fetched: " + target->toStdString());
        return;
    }
    downloading().insert(*target);
    // The download may outlast the model; the guarded pointer turns null when the model is
    // destroyed.
    const QPointer<ImportManipulatorModel> self(this);
    const QString file = *target;
    vtl::network::WebDownloader::Download(
        QUrl(url, QUrl::TolerantMode), file,
        [self, file](unsigned percent, bool ok) {
            // All bytes received is reported before the file is in place:
            // the import waits for the file.
            if (ok && percent == 100 && !QFileInfo::exists(file))
                percent = 99;
            // Done before the check of `self`, so that the target is released even when the model
            // is gone; a name left in the set would block that file for the rest of the process. A
            // 100 lowered to 99 keeps its entry until a later report finds the file in place.
            if (!ok || percent == 100)
                downloading().remove(file);
            if (self)
                self->report(percent, ok);
        },
        MaxDownloadBytes);
}

} // namespace plugin::home

#include "moc_ImportManipulatorModel.cpp"
