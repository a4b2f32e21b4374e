/*
 * Serves the robot catalogue to QML through three stacked models. RobotLibraryModel reads the
 * database once, in its constructor, and then only answers queries; FilteredRobotsModel narrows
 * its rows by brand and payload; UniquedFamilyRobotsModel sits on top and keeps one row per
 * family. The filtered model is normally one shared instance, so a brand or range set through the
 * family model changes what every view of that instance shows.
 */
#include "plugins/home/model/RobotLibraryModel.h"

#include "plugins/home/model/LeadingNumber.h"

#include "common/AppLogger.h"
#include "common/DbService.h"
#include "common/Paths.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace plugin::home {


namespace {

// Carries what the static row callback needs through its void pointer. It owns nothing and lives
// on the constructor's stack, so it must not be kept beyond the read.
struct RowContext {
    std::vector<RobotRecord>* records;
    const WebLibrary* web;
    bool reachable;
};

} // namespace

RobotLibraryModel::RobotLibraryModel(QObject* parent) : RobotLibraryModel(WebLibrary::FromSettings(), parent) {}

RobotLibraryModel::RobotLibraryModel(const WebLibrary& web, QObject* parent)
    : QAbstractListModel(parent), m_db(std::make_unique<vtl::common::DbService>()), m_web(web)
{
    // Asked once and before reading, because AddRow decides with it whether a robot that is not on
    // disk is listed. A connection that returns later does not change the catalogue.
    m_reachable = m_web.probe();
    try {
        m_db->openFromResource("mechanisms/robots.db");
        RowContext context{&m_records, &m_web, m_reachable};
        m_db->readLibrary(&RobotLibraryModel::AddRow, &context);
    } catch (const std::exception& error) {
        // A missing database leaves an empty catalogue, not a dead plug-in.
        vtl::AppLogger::inst().error(std::string("The robot library cannot be read: ") + error.what());
    }
    // Outside the try block, so rows read before a failure are sorted too. Robots on disk come
    // first, then names in ascending order; equal names keep their order from the database.
    std::stable_sort(m_records.begin(), m_records.end(), [](const RobotRecord& a, const RobotRecord& b) {
        if (a.isLocal != b.isLocal)
            return a.isLocal;
        return a.name < b.name;
    });
}

RobotLibraryModel::~RobotLibraryModel()
{
    m_db->close();
}

RobotLibraryModel* RobotLibraryModel::inst()
{
    static RobotLibraryModel* instance = [] {
        auto* model = new RobotLibraryModel();
        // Ties the lifetime to the application object, so the returned pointer is good only while
        // that object lives. Without an application the model is never deleted.
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [model] { delete model; });
        return model;
    }();
    return instance;
}

// Called once per database row with the RowContext. It returns 0 for skipped rows too, so one bad
// row is not signalled to the reader as a failure.
int RobotLibraryModel::AddRow(void* context, int columns, char** values, char**)
{
    auto* rows = static_cast<RowContext*>(context);
    // The table is data of the installation: a row of another shape is skipped, not trusted.
    if (columns != 8) {
        vtl::AppLogger::inst().warn("A robot library row without 8 columns is skipped");
        return 0;
    }
    // A database NULL arrives as a null pointer, from which a std::string must not be built; it
    // becomes an empty text.
    auto text = [values](int i) { return std::string(values[i] ? values[i] : ""); };
    const std::string file = text(7);
    RobotRecord record{text(0), text(1), text(2), text(3), text(4), text(5), text(6), {}, {}, {}, false};
    // The name is joined to a directory and to a web address below, so it has to be a plain file
    // name and not a path leading elsewhere.
    if (!WebLibrary::IsPlainLibraryName(QString::fromStdString(file))) {
        vtl::AppLogger::inst().warn("The robot library names no plain file for " + record.name + ": skipped");
        return 0;
    }
    const std::filesystem::path path = vtl::common::GetLibraryPath() / "robots" / file;
    // Set for robots that are not on disk as well, where it tells the place the file would have.
    record.path = path.generic_string();
    record.isLocal = std::filesystem::exists(path);
    if (record.isLocal) {
        record.imgsource = "image://library/" + record.path;
    } else if (rows->reachable) {
        record.url = (rows->web->downloadUrl() + QStringLiteral("/robots/")).toStdString() + file;
        std::string preview = file;
        // The preview lies in a folder named after the library file: "a.vtlib" becomes
        // "a/preview.png". The search resumes 12 characters on, the length of the inserted text,
        // so it does not scan its own replacement.
        for (std::size_t at = preview.find(".vtlib"); at != std::string::npos; at = preview.find(".vtlib", at + 12))
            preview.replace(at, 6, "/preview.png");
        record.imgsource = (rows->web->previewUrl() + QStringLiteral("/robots/")).toStdString() + preview;
    }
    // A robot neither on disk nor within reach on the web could not be loaded, so it is left out.
    if (record.isLocal || rows->reachable)
        rows->records->push_back(std::move(record));
    return 0;
}

int RobotLibraryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant RobotLibraryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_records.size()))
        return {};
    const RobotRecord& r = m_records[std::size_t(index.row())];
    auto text = [](const std::string& s) { return QVariant(QString::fromStdString(s)); };
    switch (role) {
    case NameRole: return text(r.name);
    case FamilyRole: return text(r.family);
    case BrandRole: return text(r.brand);
    case ReachRole: return text(r.reach);
    case PayloadRole: return text(r.payload);
    case WeightRole: return text(r.weight);
    case RepeatabilityRole: return text(r.repeatability);
    case PathRole: return text(r.path);
    case UrlRole: return text(r.url);
    case ImgSourceRole: return text(r.imgsource);
    // The one role that yields a bool; the others yield text, including reach, payload and weight.
    case IsLocalRole: return r.isLocal;
    default: return {};
    }
}

QHash<int, QByteArray> RobotLibraryModel::roleNames() const
{
    return {{NameRole, "name"},       {FamilyRole, "family"},   {BrandRole, "brand"},
            {ReachRole, "reach"},     {PayloadRole, "payload"}, {WeightRole, "weight"},
            {RepeatabilityRole, "repeatability"}, {PathRole, "path"}, {UrlRole, "url"},
            {ImgSourceRole, "imgsource"}, {IsLocalRole, "isLocal"}};
}

std::optional<std::vector<std::pair<std::string, std::filesystem::path>>> RobotLibraryModel::getRobotList(
    const std::string& brand) const
{
    // Only the caller's brand is raised to upper case, so "abb" finds rows stored as "ABB", while
    // a brand stored in mixed case is not found.
    const std::string wanted = QString::fromStdString(brand).toUpper().toStdString();
    std::vector<std::pair<std::string, std::filesystem::path>> list;
    for (const RobotRecord& r : m_records)
        if (!r.path.empty() && r.brand == wanted)
            list.emplace_back(r.name, std::filesystem::path(r.path));
    // No match is reported as nullopt, so a returned list has at least one entry. Its paths may
    // belong to robots that are not on disk.
    if (list.empty())
        return std::nullopt;
    return list;
}

FilteredRobotsModel::FilteredRobotsModel(QAbstractItemModel* source, QObject* parent) : QSortFilterProxyModel(parent)
{
    setSourceModel(source);
}

FilteredRobotsModel* FilteredRobotsModel::inst()
{
    static FilteredRobotsModel* instance = [] {
        auto* model = new FilteredRobotsModel(RobotLibraryModel::inst());
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [model] { delete model; });
        return model;
    }();
    return instance;
}

const QStringList& FilteredRobotsModel::DefaultBrands()
{
    static const QStringList brands{"ABB",   "KUKA",     "YASKAWA", "FANUC", "COMAU", "MITSUBISHI",
                                    "KAWASAKI", "EPSON", "HSR",     "INOVANCE", "TURIN", "ESTUN",
                                    "DENSO", "EFORT",    "STEP",    "GSK",   "PANASONIC"};
    return brands;
}

void FilteredRobotsModel::setBrand(const QString& bn)
{
    m_brand = bn;
    // A new brand clears the payload range, so a caller that wants both sets the brand first and
    // the range after it.
    m_payloadMin = 0;
    m_payloadMax = 0;
    invalidateFilter();
}

void FilteredRobotsModel::setPayloadRange(double min, double max)
{
    m_payloadMin = min;
    m_payloadMax = max;
    invalidateFilter();
}

QStringList FilteredRobotsModel::robotBrands() const
{
    // An empty selection means that no choice was made, and the full default list is offered.
    return m_usedBrands.isEmpty() ? DefaultBrands() : m_usedBrands;
}

void FilteredRobotsModel::setUsedRobotBrands(const QStringList& brands)
{
    // An empty list goes back to the defaults, and is announced only if a selection was there to
    // drop.
    if (brands.isEmpty()) {
        if (m_usedBrands.isEmpty())
            return;
        m_usedBrands.clear();
        emit robotBrandsChanged();
        return;
    }
    QStringList selected;
    // Keeps known brands in the caller's order. The comparison is case sensitive, so a different
    // spelling is dropped.
    for (const QString& brand : brands)
        if (DefaultBrands().contains(brand))
            selected << brand;
    // When no brand is known, the earlier selection stays; storing the empty list would switch to
    // the defaults.
    if (selected.isEmpty())
        return;
    m_usedBrands = selected;
    emit robotBrandsChanged();
}

bool FilteredRobotsModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    if (index.data(RobotLibraryModel::BrandRole).toString() != m_brand)
        return false;
    // A range of 0 to 0 switches the payload test off. Otherwise both bounds are inclusive: with 5
    // to 10, payloads of 5 and 10 pass and 12 does not.
    if (m_payloadMin > 0 || m_payloadMax > 0) {
        // The payload is stored as text, so its number has to be extracted before comparing.
        const double payload = LeadingNumber(index.data(RobotLibraryModel::PayloadRole).toString());
        if (payload < m_payloadMin || payload > m_payloadMax)
            return false;
    }
    return true;
}

UniquedFamilyRobotsModel::UniquedFamilyRobotsModel(QObject* parent)
    : UniquedFamilyRobotsModel(FilteredRobotsModel::inst(), parent)
{
}

UniquedFamilyRobotsModel::UniquedFamilyRobotsModel(FilteredRobotsModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_filtered(source)
{
    setSourceModel(source);
    // Whether a row is the first of its family depends on the rows before it.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(source, signal, this, [this] { invalidateFilter(); });
    // Connected on its own because its parameters differ from those of the row signals, so it
    // cannot share their list.
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { invalidateFilter(); });
}

void UniquedFamilyRobotsModel::setBrand(const QString& bn)
{
    // The source must hold its new rows before the families are judged again, so the own filter is
    // invalidated second.
    m_filtered->setBrand(bn);
    invalidateFilter();
}

void UniquedFamilyRobotsModel::setPayloadRange(double min, double max)
{
    m_filtered->setPayloadRange(min, max);
    invalidateFilter();
}

bool UniquedFamilyRobotsModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const QString family = sourceModel()->index(row, 0, parent).data(RobotLibraryModel::FamilyRole).toString();
    // A row stays only if no earlier source row has its family: families A, A, B keep rows 0 and
    // 2. The rows compared have already passed brand and payload, so the first robot that fits
    // represents its family. The cost grows with the square of the row count.
    for (int earlier = 0; earlier < row; ++earlier)
        if (sourceModel()->index(earlier, 0, parent).data(RobotLibraryModel::FamilyRole).toString() == family)
            return false;
    return true;
}

} // namespace plugin::home

#include "moc_RobotLibraryModel.cpp"
