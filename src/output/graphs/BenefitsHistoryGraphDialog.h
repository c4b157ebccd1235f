#pragma once
// The filter dialog of the benefits history graph.
#include "output/graphs/BenefitsGraphDialog.h"

class TfrmAskBenefitsHistoryGraph : public TfrmAskBenefitsGraph {
    Q_OBJECT
public:
    // The lists are read through the given controller (nullptr: the program's).
    explicit TfrmAskBenefitsHistoryGraph(QWidget* owner = nullptr, TDataController* controller = nullptr);

    static constexpr int kHelpTopic = 31;
};
