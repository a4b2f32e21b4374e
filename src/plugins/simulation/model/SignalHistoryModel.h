#pragma once

#include "plugins/simulation/model/SignalAnalyzerModel.h"

#include "qmlgui/model/TTableModel.h"

#include <map>

namespace plugin::simulation {

// The recorded runs: one table row each (name, duration, size) and their
// records by history id. Ids count up from 1 and are never reused. One per
// process, published as "signalHistoryModel"; GUI thread.
class SignalHistoryModel : public vtl::gui::TTableModel {
    Q_OBJECT
public:
    explicit SignalHistoryModel(QObject* parent = nullptr);
    ~SignalHistoryModel() override;

    void setAnalyzer(SignalAnalyzerModel* model) { analyzer = model; }

    // An id that has no record is ignored.
    Q_INVOKABLE void analyze(uint id);
    Q_INVOKABLE void deleteHistoryItem(uint id);

    // A new run's row, "---" long and of size 0; its history id.
    unsigned newRow(const QString& name);
    // The open run's row and record, replaced at every pause and at the end.
    void closeRun(double max, double min, double time, const RecordedSignals& recorded);

    const HistoryRecord* record(unsigned id) const;
    unsigned currentHistoryId() const { return currentId; }

private:
    int rowOf(unsigned id) const;

    SignalAnalyzerModel* analyzer = nullptr;
    unsigned lastId = 0;
    unsigned currentId = 0;
    std::map<unsigned, HistoryRecord> records;
};

} // namespace plugin::simulation
