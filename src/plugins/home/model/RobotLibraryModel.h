#pragma once

#include "plugins/home/model/WebLibrary.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vtl::common {
class DbService;
}

namespace plugin::home {

// One robot model of the catalogue.
struct RobotRecord {
    std::string name;
    std::string family;
    std::string brand;
    std::string reach;
    std::string payload;
    std::string weight;
    std::string repeatability;
    std::string path;
    std::string url;
    std::string imgsource;
    bool isLocal = false;
};

// The catalogue of robot models: the rows of the resource database
// "mechanisms/robots.db" whose file is in the model library's "robots"
// folder, or, with the web library reachable, on the web library. Local
// models come first, each group by name.
class RobotLibraryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum RobotInfoDataRole {
        NameRole = 0,
        FamilyRole = 256,
        BrandRole,
        ReachRole,
        PayloadRole,
        WeightRole,
        RepeatabilityRole,
        PathRole,
        UrlRole,
        ImgSourceRole,
        IsLocalRole,
    };
    Q_ENUM(RobotInfoDataRole)

    // Reads the catalogue with the web library of the settings.
    explicit RobotLibraryModel(QObject* parent = nullptr);
    RobotLibraryModel(const WebLibrary& web, QObject* parent);
    ~RobotLibraryModel() override;

    // The process-wide catalogue, built on first use.
    static RobotLibraryModel* inst();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<RobotRecord>& records() const { return m_records; }
    bool webLibraryReachable() const { return m_reachable; }
    // (name, file) of the robots whose brand is `brand` in capitals; nothing
    // when there is none.
    std::optional<std::vector<std::pair<std::string, std::filesystem::path>>> getRobotList(const std::string& brand) const;

private:
    static int AddRow(void* context, int columns, char** values, char** names);

    std::unique_ptr<vtl::common::DbService> m_db;
    WebLibrary m_web;
    bool m_reachable = false;
    std::vector<RobotRecord> m_records;
};

// The catalogue filtered by brand (exact) and payload range (inclusive; off
// while both bounds are 0), with the brands offered to the user.
class FilteredRobotsModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QStringList robotBrands READ robotBrands NOTIFY robotBrandsChanged)
public:
    explicit FilteredRobotsModel(QAbstractItemModel* source, QObject* parent = nullptr);
    static FilteredRobotsModel* inst();

    static const QStringList& DefaultBrands();

    Q_INVOKABLE void setBrand(const QString& bn);
    Q_INVOKABLE void setPayloadRange(double min, double max);
    QStringList robotBrands() const;
    void setUsedRobotBrands(const QStringList& brands);

signals:
    void robotBrandsChanged();

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString m_brand;
    double m_payloadMin = 0;
    double m_payloadMax = 0;
    QStringList m_usedBrands;
};

// The filtered catalogue, one row per family (the first robot of each in the
// filtered order): the family gallery.
class UniquedFamilyRobotsModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit UniquedFamilyRobotsModel(QObject* parent = nullptr);
    UniquedFamilyRobotsModel(FilteredRobotsModel* source, QObject* parent);

    Q_INVOKABLE void setBrand(const QString& bn);
    Q_INVOKABLE void setPayloadRange(double min, double max);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    FilteredRobotsModel* m_filtered;
};

} // namespace plugin::home
