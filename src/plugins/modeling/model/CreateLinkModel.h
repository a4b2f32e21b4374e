#pragma once

#include "plugins/modeling/model/MechanismRecords.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace plugin::modeling {

class CreateMechanismModel;
class GeometrySelectionModel;

Q_MOC_INCLUDE("plugins/modeling/model/GeometrySelectionModel.h")
Q_MOC_INCLUDE("plugins/modeling/model/CreateMechanismModel.h")

// The link pane's copy of one link of a mechanism definition: its name, base
// flag and picked geometry, handed back to the definition on OK or Apply.
class CreateLinkModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint linkId READ getLinkId NOTIFY linkIdChanged)
    Q_PROPERTY(plugin::modeling::GeometrySelectionModel* geometryList READ getGeometryList NOTIFY geometryListChanged)
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isBaseLink READ getIsBaseLink WRITE setIsBaseLink NOTIFY isBaseLinkChanged)
public:
    explicit CreateLinkModel(QObject* parent = nullptr);
    ~CreateLinkModel() override;

    uint getLinkId() const { return linkId; }
    GeometrySelectionModel* getGeometryList() const { return geometryList; }
    QString getName() const { return link.name; }
    void setName(const QString& text);
    bool getIsBaseLink() const { return link.isBaseLink; }
    void setIsBaseLink(bool on);

    Q_INVOKABLE void initData(uint linkId, plugin::modeling::CreateMechanismModel* parentModel);
    // Empty, or why the object cannot go into this link.
    Q_INVOKABLE QString getGeometrySelectionWarning(uint geometryId) const;
    Q_INVOKABLE void createLink();
    Q_INVOKABLE void modifyLink();

signals:
    void linkIdChanged();
    void geometryListChanged();
    void nameChanged();
    void isBaseLinkChanged();

private:
    void takeGeometry();

    unsigned linkId = 0;
    GeometrySelectionModel* geometryList = nullptr;
    Link link;
    // Null once the definition is gone, should the pane outlive it.
    QPointer<CreateMechanismModel> parentModel;
};

}  // namespace plugin::modeling
