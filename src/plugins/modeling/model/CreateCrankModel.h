#pragma once

#include "plugins/modeling/model/MechanismRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector3D>

#include <array>

namespace plugin::modeling {

class CreateMechanismModel;
class GeometrySelectionModel;

Q_MOC_INCLUDE("plugins/modeling/model/CreateMechanismModel.h")
Q_MOC_INCLUDE("plugins/modeling/model/GeometrySelectionModel.h")

// The lengths, initial angles and coupling formulas of a planar four-bar
// linkage from its four joint points: the output joint and the input-coupler
// joint both follow the input joint alone.
struct FourBar
{
    double a = 0, b = 0, c = 0, d = 0;
    double theta2 = 0, theta3 = 0, theta4 = 0;
    QString outputFormula;
    QString couplerFormula;

    // std::invalid_argument when two consecutive points (nearly) coincide.
    static FourBar FromPoints(const vtl::rob::PosTemplate<double>& p0, const vtl::rob::PosTemplate<double>& p1,
                              const vtl::rob::PosTemplate<double>& p2, const vtl::rob::PosTemplate<double>& p3,
                              const QString& inputName, const QString& outputName);
};

// The crank pane's slots: four links (fixed, input, coupler, output) and four
// joint axes, each an existing record of the definition or a new one made in
// the pane. On create() they replace the whole definition with four links,
// three joints and two couplings.
class CreateCrankModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(CrankType crankType READ getCrankType WRITE setCrankType NOTIFY crankTypeChanged)
    Q_PROPERTY(QList<QObject*> links READ getLinks NOTIFY linksChanged)
    Q_PROPERTY(plugin::modeling::GeometrySelectionModel* geometryList READ getGeometryList NOTIFY geometryListChanged)
    Q_PROPERTY(int selectedId READ getSelectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    Q_PROPERTY(bool useExistingLink READ useExistingLink NOTIFY useExistingLinkChanged)
    Q_PROPERTY(QList<QObject*> joints READ getJoints NOTIFY jointsChanged)
    Q_PROPERTY(bool useExistingJoint READ useExistingJoint NOTIFY useExistingJointChanged)
    Q_PROPERTY(QVector3D jointPos READ getJointPos WRITE setJointPos NOTIFY jointAxisChanged)
    Q_PROPERTY(QVector3D jointDir READ getJointDir WRITE setJointDir NOTIFY jointAxisChanged)
public:
    enum class CrankType { RRRR = 0, RPRR = 1, PRRR = 2, RRRP = 3 };
    Q_ENUM(CrankType)
    enum class LinkType { Fixed = 0, Input = 1, Coupler = 2, Output = 3, None = 4 };
    Q_ENUM(LinkType)
    enum class JointType { FixedInput = 0, InputCoupler = 1, CouplerOutput = 2, OutputFixed = 3, None = 4 };
    Q_ENUM(JointType)

    explicit CreateCrankModel(QObject* parent = nullptr);
    ~CreateCrankModel() override;

    CrankType getCrankType() const { return crankType; }
    void setCrankType(CrankType type);
    QList<QObject*> getLinks() const { return links; }
    GeometrySelectionModel* getGeometryList() const { return geometryList; }
    int getSelectedId() const { return selectedId; }
    void setSelectedId(int id);
    bool useExistingLink() const;
    QList<QObject*> getJoints() const { return joints; }
    bool useExistingJoint() const;
    QVector3D getJointPos() const { return jointPos; }
    void setJointPos(const QVector3D& p);
    QVector3D getJointDir() const { return jointDir; }
    void setJointDir(const QVector3D& d);

    Q_INVOKABLE void init(plugin::modeling::CreateMechanismModel* parentModel);
    Q_INVOKABLE QString getGeometrySelectionWarning(int geometryId) const;
    Q_INVOKABLE QString getLinkSelectionWarning(int linkId) const;
    Q_INVOKABLE void setCurrentLinkType(plugin::modeling::CreateCrankModel::LinkType linkType);
    Q_INVOKABLE void setLink(plugin::modeling::CreateCrankModel::LinkType type);
    Q_INVOKABLE void createLink(plugin::modeling::CreateCrankModel::LinkType type);
    Q_INVOKABLE QString getJointSelectionWarning(int jointId) const;
    Q_INVOKABLE void setCurrentJointType(plugin::modeling::CreateCrankModel::JointType jointType);
    Q_INVOKABLE void previewExistingJoint(int jointId);
    Q_INVOKABLE void setPreviewedJointVisible(const QVector3D& position, const QVector3D& direction);
    Q_INVOKABLE void setPreviewedJointInvisible();
    Q_INVOKABLE void setJoint(plugin::modeling::CreateCrankModel::JointType type);
    Q_INVOKABLE void createJoint(plugin::modeling::CreateCrankModel::JointType type, const QVector3D& position,
                                 const QVector3D& direction);
    // Replaces the definition with the linkage; false, with the definition
    // untouched and the reason shown, when the joint points make none.
    Q_INVOKABLE bool create();

    struct LinkSlot {
        unsigned id = 0;
        Link link;
        bool existing = true;
    };
    struct JointSlot {
        unsigned id = 0;
        Joint joint;
        bool existing = true;
    };
    const LinkSlot& linkSlot(LinkType type) const { return linkSlots[std::size_t(type)]; }
    const JointSlot& jointSlot(JointType type) const { return jointSlots[std::size_t(type)]; }

signals:
    void crankTypeChanged();
    void linksChanged();
    void geometryListChanged();
    void selectedIdChanged();
    void useExistingLinkChanged();
    void jointsChanged();
    void useExistingJointChanged();
    void jointAxisChanged();

private:
    CrankType crankType = CrankType::RRRR;
    // Null once the definition is gone, should the pane outlive it.
    QPointer<CreateMechanismModel> parentModel;
    QList<QObject*> links;
    GeometrySelectionModel* geometryList = nullptr;
    LinkType currentLinkType = LinkType::Fixed;
    int selectedId = 0;
    std::array<LinkSlot, 4> linkSlots;
    QList<QObject*> joints;
    QVector3D jointPos;
    QVector3D jointDir;
    JointType currentJointType = JointType::FixedInput;
    std::array<JointSlot, 4> jointSlots;
};

}  // namespace plugin::modeling
