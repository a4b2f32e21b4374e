#pragma once

#include "plugins/process/model/AdditiveMfgModels.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace vtl::process {
class LayeredAdditiveMfgCreator;
}

namespace plugin::process {

// The layered additive kind: walls of a width and an infill pattern laid in
// layers over the build body, kept inside its offset, optionally following
// a guide face. Stored as "process_layeredadditive".
class LayeredAdditiveMfgModel : public AdditiveMfgModelBase
{
    Q_OBJECT
    Q_PROPERTY(double containmentOffset READ getContainmentOffset WRITE setContainmentOffset NOTIFY
                   containmentOffsetChanged)
    Q_PROPERTY(double pathStepover READ getPathStepover WRITE setPathStepover NOTIFY pathStepoverChanged)
    Q_PROPERTY(double wallWidth READ getWallWidth WRITE setWallWidth NOTIFY wallWidthChanged)
    Q_PROPERTY(QString warningText READ getWarningText NOTIFY warningTextChanged)
    Q_PROPERTY(bool wallWidthValid READ isWallWidthValid NOTIFY validityChanged)
    Q_PROPERTY(bool containmentOffsetValid READ isContainmentOffsetValid NOTIFY validityChanged)
    Q_PROPERTY(InfillPattern infillPattern READ getInfillPattern WRITE setInfillPattern NOTIFY infillPatternChanged)
    Q_PROPERTY(bool chainSegments READ getChainSegments WRITE setChainSegments NOTIFY chainSegmentsChanged)

public:
    enum InfillPattern { UIso = 0, VIso = 1, Alternating = 2, FollowPeriphery = 3, NoFill = 4 };
    Q_ENUM(InfillPattern)

    LayeredAdditiveMfgModel();
    ~LayeredAdditiveMfgModel() override;

    double getContainmentOffset() const { return containmentOffset; }
    void setContainmentOffset(double value);
    double getPathStepover() const { return pathStepover; }
    void setPathStepover(double value) { pathStepover = value; }
    double getWallWidth() const { return wallWidth; }
    void setWallWidth(double value);
    QString getWarningText() const { return warningText; }
    bool isWallWidthValid() const { return wallWidthValid; }
    bool isContainmentOffsetValid() const { return containmentOffsetValid; }
    InfillPattern getInfillPattern() const { return infillPattern; }
    void setInfillPattern(InfillPattern value);
    bool getChainSegments() const { return chainSegments; }
    void setChainSegments(bool value) { chainSegments = value; }

    // The code of a pattern in the record and for the creator, and back;
    // nothing for values that name no pattern.
    static std::optional<std::int32_t> InfillCode(int pattern);
    static std::optional<InfillPattern> PatternOfCode(std::int32_t code);

    Q_INVOKABLE void preview();
    Q_INVOKABLE void previewOffsetMesh();

    // True when wall width and containment offset fit; else the warning is
    // shown and "11001" reported.
    bool checkInputs();
    const vtl::process::LayeredAdditiveMfgCreator* getCreator() const { return creator.get(); }

    void loadOperation() override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

signals:
    void containmentOffsetChanged();
    void pathStepoverChanged();
    void wallWidthChanged();
    void infillPatternChanged();
    void warningTextChanged();
    void validityChanged();
    void chainSegmentsChanged();

private:
    void clearShownWarning(bool resetValidity);
    void configureCreator();
    template <typename Run>
    void runPreview(Run&& run);

    double containmentOffset = 0.1;
    double pathStepover = 1.0;
    double wallWidth = 0;
    InfillPattern infillPattern = UIso;
    QString warningText;
    bool wallWidthValid = true;
    bool containmentOffsetValid = true;
    bool chainSegments = false;
    std::unique_ptr<vtl::process::LayeredAdditiveMfgCreator> creator;
};

} // namespace plugin::process
