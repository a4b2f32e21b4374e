#pragma once

#include "plugins/process/model/MfgModel.h"

#include "qmlgui/model/FaceSelectionModel.h"

#include <QMetaObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vtl::process {
class AdditiveThinWallMfgCreator;
}

namespace plugin::process {

// What the additive kinds share: a guide face, containment faces, a build
// body picked in the object tree while the page's build-geometry input is
// checked, the layer thickness and whether layers alternate their direction.
class AdditiveMfgModelBase : public MfgModel
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::FaceSelectionModel* guideFaceModel READ getGuideFaceModel NOTIFY guideFaceModelChanged)
    Q_PROPERTY(vtl::gui::FaceSelectionModel* containmentFaceModel READ getContainmentFaceModel NOTIFY
                   containmentFaceModelChanged)
    Q_PROPERTY(QString buildBodyName READ getBuildBodyName NOTIFY buildBodyNameChanged)
    Q_PROPERTY(QString buildBodyProblem READ getBuildBodyProblem NOTIFY buildBodyNameChanged)
    Q_PROPERTY(double layerThickness READ getLayerThickness WRITE setLayerThickness NOTIFY layerThicknessChanged)
    Q_PROPERTY(bool alternateLayerDirections READ getAlternateLayerDirections WRITE setAlternateLayerDirections NOTIFY
                   alternateLayerDirectionsChanged)

public:
    AdditiveMfgModelBase();
    ~AdditiveMfgModelBase() override;

    vtl::gui::FaceSelectionModel* getGuideFaceModel() { return &guideFaces; }
    vtl::gui::FaceSelectionModel* getContainmentFaceModel() { return &containmentFaces; }
    QString getBuildBodyName() const { return buildBodyName; }
    // Why the build body cannot be built on, in words; empty for a body
    // with CAD faces and for no body.
    QString getBuildBodyProblem() const { return buildBodyProblem; }
    std::uint32_t getBuildBodyId() const { return buildBodyId; }
    double getLayerThickness() const { return layerThickness; }
    void setLayerThickness(double value);
    bool getAlternateLayerDirections() const { return alternateLayerDirections; }
    void setAlternateLayerDirections(bool value);

    Q_INVOKABLE void setBuildBodyInputChecked(bool checked);
    Q_INVOKABLE void clearBuildBody();
    // The tree's selection as the object tree reports it: one body becomes
    // the build body; one other object only tells the page to look again.
    void pickFromTree(const std::vector<unsigned>& selectedIds);

    bool isGenerateEnabled() const override;
    QString generateHint() const override;

signals:
    void guideFaceModelChanged();
    void containmentFaceModelChanged();
    void buildBodyNameChanged();
    void layerThicknessChanged();
    void alternateLayerDirectionsChanged();

private slots:
    void onTreeSelectionChanged();

protected:
    // Loading sets the build body without a pick.
    void setBuildBody(std::uint32_t id, const QString& name);

    vtl::gui::FaceSelectionModel guideFaces{nullptr};
    vtl::gui::FaceSelectionModel containmentFaces{nullptr};
    QString buildBodyName;
    QString buildBodyProblem;
    std::uint32_t buildBodyId = 0;
    double layerThickness = 1.0;
    bool alternateLayerDirections = true;

private:
    QMetaObject::Connection treeConnection;
};

// The additive shell kind: only the shared inputs; it deposits nothing, so
// Generate stays off and the page says so before anything is picked.
class AdditiveShellMfgModel : public AdditiveMfgModelBase
{
    Q_OBJECT

public:
    bool isGenerateEnabled() const override { return false; }
    QString generateHint() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;
    QString nothingGeneratedText() const override;
};

// A thin wall given by one bottom face and two side faces of one body; the
// process library previews its mid-surface and makes no paths from it, so
// Generate stays off and the page says so.
class AdditiveThinWallMfgModel : public AdditiveMfgModelBase
{
    Q_OBJECT
    Q_PROPERTY(
        vtl::gui::FaceSelectionModel* sideGuideFaceModel READ getSideGuideFaceModel NOTIFY sideGuideFaceModelChanged)
    Q_PROPERTY(QString warningText READ getWarningText NOTIFY warningTextChanged)
    Q_PROPERTY(bool previewEnabled READ isPreviewEnabled NOTIFY generateEnabledChanged)

public:
    AdditiveThinWallMfgModel();
    ~AdditiveThinWallMfgModel() override;

    vtl::gui::FaceSelectionModel* getSideGuideFaceModel() { return &sideGuideFaces; }
    QString getWarningText() const { return warningText; }
    const vtl::process::AdditiveThinWallMfgCreator* getCreator() const { return creator.get(); }

    Q_INVOKABLE void preview();

    // One bottom face, two side faces and a layer thickness above 0.
    bool isPreviewEnabled() const;
    bool isGenerateEnabled() const override { return false; }
    QString generateHint() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;
    // Why the last createMfgShapes gave nothing.
    QString nothingGeneratedText() const override { return generateFailure; }

signals:
    void sideGuideFaceModelChanged();
    void warningTextChanged();

private:
    void setWarningText(const QString& text);
    void clearPreview();
    void buildCreator();

    vtl::gui::FaceSelectionModel sideGuideFaces{nullptr};
    std::unique_ptr<vtl::process::AdditiveThinWallMfgCreator> creator;
    QString warningText;
    QString generateFailure;
};

} // namespace plugin::process
