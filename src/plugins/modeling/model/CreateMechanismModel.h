#pragma once

#include "plugins/modeling/model/MechanismRecords.h"

#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/PoseEditorModel.h"

#include <QColor>
#include <QItemSelection>
#include <QObject>
#include <QPointer>
#include <QQuaternion>
#include <QString>
#include <QVariantList>
#include <QVector3D>

#include <array>
#include <map>
#include <memory>

namespace sdf {
class Element;
}

namespace plugin::modeling {

class MechanismTreeModel;

Q_MOC_INCLUDE("plugins/modeling/model/MechanismTreeModel.h")

// The whole definition of a mechanism (robot, tool or device) while the user
// builds it in its pane: four tables of records that the child panes hand
// back, mirrored in the mechanism tree and previewed in the scene. Only this
// model writes the tables; compiling turns them into one station element.
class CreateMechanismModel : public QObject, public vtl::gui::NameDuplicateChecker {
    Q_OBJECT
    Q_PROPERTY(uint baseLinkId READ getBaseLinkId WRITE setBaseLinkIdProperty NOTIFY baseLinkIdChanged)
    Q_PROPERTY(QString mechanismName READ getMechanismName WRITE setMechanismName NOTIFY mechanismNameChanged)
    Q_PROPERTY(int mechanismType READ getMechanismType WRITE setMechanismType NOTIFY mechanismTypeChanged)
    Q_PROPERTY(plugin::modeling::KinematicConfig kinematicConfig READ getKinematicConfig WRITE setKinematicConfig
                   NOTIFY kinematicConfigChanged)
    Q_PROPERTY(plugin::modeling::MechanismTreeModel* mechanismTree MEMBER mechanismTree NOTIFY treeChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* baseFrameEditor READ getBaseFrameEditor NOTIFY baseFrameEditorChanged)
    Q_PROPERTY(bool allComponentsCreated READ allComponentsCreated NOTIFY allComponentsCreatedChanged)
    Q_PROPERTY(uint wristSize READ wristSize NOTIFY wristSizeChanged)
public:
    using Pose = vtl::rob::PoseTemplate<double>;

    // Tree item types of the mechanism kinds and rows.
    static constexpr int kManipulator = 2;
    static constexpr int kDevice = 3;
    static constexpr int kAssembly = 5;
    static constexpr int kPart = 6;
    static constexpr int kTool = 9;
    static constexpr int kLink = 10;
    static constexpr int kFrame = 11;
    static constexpr int kJoint = 50;

    explicit CreateMechanismModel(QObject* parent = nullptr);
    ~CreateMechanismModel() override;

    uint getBaseLinkId() const { return baseLinkId; }
    void setBaseLinkId(unsigned id, bool updateTree = true);
    void setBaseLinkIdProperty(uint id) { setBaseLinkId(id, true); }
    QString getMechanismName() const { return name; }
    void setMechanismName(const QString& text);
    int getMechanismType() const { return type; }
    void setMechanismType(int kind);
    KinematicConfig getKinematicConfig() const { return kinematicConfig; }
    void setKinematicConfig(KinematicConfig config);
    vtl::gui::PoseEditorModel* getBaseFrameEditor() { return &baseFrameEditor; }
    MechanismTreeModel* tree() const { return mechanismTree; }
    bool allComponentsCreated() const { return linksOK && jointsOK && framesOK; }
    uint wristSize() const { return uint(frameDataMap.size()); }

    // Holds the station's saving (the title bar's `holdSaved`) while the
    // definition is open; released from the event loop once this model is
    // gone, after a mechanism put back has its controller again.
    Q_INVOKABLE void holdSaving(QObject* titleBar);
    Q_INVOKABLE void initData(uint mechanismId = 0);
    Q_INVOKABLE void clearData();
    Q_INVOKABLE void createLink(uint linkId, const plugin::modeling::Link& link);
    Q_INVOKABLE void modifyLink(uint linkId, const plugin::modeling::Link& link);
    Q_INVOKABLE bool removeLinkItem(uint linkId);
    // The joint's index may be written back: an inactive joint of index 0
    // gets the next inactive index.
    void createJoint(unsigned jointId, Joint& joint);
    Q_INVOKABLE void setObjectSelected(uint selectedId, int type);
    Q_INVOKABLE void setLinkVisualHighlighted(uint linkId);
    Q_INVOKABLE uint getNextActiveJointIndex() const { return nextActiveJointIndex; }
    void modifyJoint(unsigned jointId, Joint& joint);
    Q_INVOKABLE bool removeJointItem(uint jointId);
    Q_INVOKABLE void setBaseFrameVisible();
    Q_INVOKABLE void removePreviewedVisual();
    Q_INVOKABLE void createFrame(uint frameId, const plugin::modeling::FrameData& frame);
    Q_INVOKABLE void modifyFrame(uint frameId, const plugin::modeling::FrameData& frame);
    Q_INVOKABLE void removeFrameItem(uint frameId);
    Q_INVOKABLE void compileMechanism();
    // The mechanism was handed to the station; a failed compile leaves it false.
    Q_INVOKABLE bool compiled() const { return isCompiled; }
    Q_INVOKABLE uint getNumOfLinks() const { return uint(links.size()); }
    Q_INVOKABLE uint getNumOfJoints() const { return uint(joints.size()); }
    Q_INVOKABLE void setBaseFrame(const QVector3D& bfPos, const QQuaternion& bfRot);
    Q_INVOKABLE QString checkForCompilation();
    Q_INVOKABLE QString checkForClosePane();
    Q_INVOKABLE void onSelectionChanged(const QItemSelection& selected);
    Q_INVOKABLE QVector3D getRelPosToBf(double x, double y, double z) const;
    Q_INVOKABLE void checkLinksState();
    Q_INVOKABLE void createDependency(uint dependencyId, const plugin::modeling::Dependency& dependency);
    Q_INVOKABLE void modifyDependency(uint dependencyId, const plugin::modeling::Dependency& dependency);
    Q_INVOKABLE void removeDependencyItem(uint dependencyId);
    Q_INVOKABLE QString getLinkName(uint id) const;
    Q_INVOKABLE QString getJointName(uint id) const;
    Q_INVOKABLE QString getFrameName(uint id) const;

    // Previews for the child panes, in world coordinates.
    void showPreviewedJoint(const vtl::rob::PosTemplate<double>& start, const vtl::rob::PosTemplate<double>& end);
    void showPreviewedFrame(const Pose& pose);
    // The axis through a point along a direction, both in the base frame.
    void showPreviewedAxis(const QVector3D& point, const QVector3D& direction);

    // Case-insensitive against every link, joint and frame name.
    bool isNameDuplicate(const QString& text, uint32_t ctlId, uint32_t taskId) override;

    // The element compiling would hand to the station, detached.
    std::shared_ptr<sdf::Element> buildElement() const;
    // The initial value of a joint: its home-pose value.
    double initialJointValue(const Joint& joint) const;
    // The palette colour of a link: by its position in id order.
    QColor linkColor(unsigned linkId) const;
    // The joint is the old J3 of an RRRRRR_P robot.
    bool isOldJ3(const Joint& joint) const;

    // Read directly by the child models; written only here.
    std::map<unsigned, Link> links;
    std::map<unsigned, Joint> joints;
    std::map<unsigned, FrameData> frameDataMap;
    std::map<unsigned, Dependency> dependencies;
    unsigned baseLinkId = 0;
    Pose baseFramePose;
    unsigned mechanismId = 0;
    unsigned nextActiveJointIndex = 1;
    unsigned nextInactiveJointIndex = 100;
    std::shared_ptr<sdf::Element> oldMechanismElem;
    bool isEditing = false;
    bool isCompiled = false;
    bool canRestoreOld = true;
    QPointer<QObject> savingHolder;
    bool linksOK = false;
    bool jointsOK = false;
    bool framesOK = false;

signals:
    void baseLinkIdChanged();
    void mechanismNameChanged();
    void mechanismTypeChanged();
    void kinematicConfigChanged();
    void treeChanged();
    void baseFrameEditorChanged();
    void allComponentsCreatedChanged();
    void wristSizeChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    void startNew();
    void resetTables();
    // Reads the mechanism of `mechanismId` into the tables.
    void loadMechanism();
    void dismantleOld();
    // Robots directly, with the station saved once their controller is back;
    // tools and devices as one undo step.
    static void putInStation(const std::shared_ptr<sdf::Element>& element, bool manipulator);
    void carryOver(sdf::Element& element) const;
    unsigned jointIdByIndex(unsigned index) const;
    void colorLink(unsigned linkId);
    // std::invalid_argument for links or joints the definition does not hold.
    void requireLinks(const Joint& joint) const;
    void requireJoints(const Dependency& dependency) const;
    void checkJointsState();
    void clearFrames();
    void setFramesOK(bool ok);
    void clearSelectionMarks();
    QString checkLinkGeometry();
    bool hasClosedLoop() const;
    QString checkMountingFrame(unsigned frameId) const;
    QString checkManipulator() const;

    QString name;
    int type = kManipulator;
    KinematicConfig kinematicConfig = KinematicConfig::None;
    std::array<QColor, 7> linkColors;
    unsigned baseFramePreviewId = 0;
    unsigned framePreviewId = 0;
    bool previewsMade = false;
    vtl::gui::PoseEditorModel baseFrameEditor;
    MechanismTreeModel* mechanismTree = nullptr;
};

// The formula with each whole identifier that names a lead joint (compared
// lower-cased) replaced by its variable; one pass, so a replacement is never
// read again and a name never acts as a pattern.
QString SubstituteLeadJoints(const QString& formula, const QHash<QString, QString>& variables);
// The whole identifiers of a formula, lower-cased.
QSet<QString> FormulaIdentifiers(const QString& formula);

}  // namespace plugin::modeling
