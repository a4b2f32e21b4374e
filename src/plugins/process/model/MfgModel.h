#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::task {
class MfgShape;
class ProcessParams;
} // namespace vtl::task

namespace plugin::process {

// The common base of the models behind the pages of the operation dialog:
// each holds the picks and settings of one kind of operation, tells whether
// an operation can be generated from them, and turns them into manufacturing
// shapes and the kind's parameter record. In edit mode it fills itself from
// the operation it edits.
class MfgModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool generateEnabled READ isGenerateEnabled NOTIFY generateEnabledChanged)
    Q_PROPERTY(QString generateHint READ generateHint NOTIFY generateEnabledChanged)
    Q_PROPERTY(bool isZigZag READ getIsZigZag WRITE setIsZigZag NOTIFY isZigZagChanged)
    Q_PROPERTY(bool generateFeatureOperation READ getGenerateFeatureOperation WRITE setGenerateFeatureOperation NOTIFY
                   generateFeatureOperationChanged)

public:
    MfgModel();
    ~MfgModel() override;

    // In edit mode the operation is loaded at once.
    void setOperationId(std::uint32_t id, bool edit);
    std::uint32_t getOperationId() const { return operationId; }
    std::uint32_t getParentId() const { return parentId; }
    std::uint32_t getIndex() const { return index; }
    const std::shared_ptr<sdf::Element>& getOperationElement() const { return operationElement; }

    bool getIsZigZag() const { return zigZag; }
    void setIsZigZag(bool zigZag);
    bool getGenerateFeatureOperation() const { return featureOperation; }

    // Keeps the operation's element, its parent and its place under it.
    // Overrides call this first and then read their own parameter child.
    virtual void loadOperation();
    virtual bool isGenerateEnabled() const;
    // Why Generate is off, in the user's words, where the page cannot say
    // it by its empty inputs alone; empty otherwise.
    virtual QString generateHint() const { return {}; }
    // Empty: nothing to generate.
    virtual std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() = 0;
    // What the user is told when createMfgShapes gave nothing; empty where
    // the kind has told the user itself.
    virtual QString nothingGeneratedText() const { return {}; }
    virtual std::unique_ptr<vtl::task::ProcessParams> createProcessParams() = 0;
    // Kinds that cannot make feature operations keep the flag off and still
    // tell QML to read it again.
    virtual void setGenerateFeatureOperation(bool on);

signals:
    void generateEnabledChanged();
    void isZigZagChanged(bool zigZag);
    void generateFeatureOperationChanged();

protected:
    // The kind's parameter child of the loaded operation; null when there is
    // none (nothing loaded, or an operation stored without it).
    std::shared_ptr<sdf::Element> processElement(const char* name) const;

    std::uint32_t operationId = 0;
    std::uint32_t parentId = 0;
    std::uint32_t index = 0;
    std::shared_ptr<sdf::Element> operationElement;
    bool zigZag = false;
    bool featureOperation = false;
};

} // namespace plugin::process
