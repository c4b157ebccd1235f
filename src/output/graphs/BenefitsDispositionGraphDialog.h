#pragma once
// The filter dialog of the benefits disposition graph.
#include "output/graphs/BenefitsGraphDialog.h"

class TfrmAskBenefitsDispositionGraph : public TfrmAskBenefitsGraph {
    Q_OBJECT
public:
    explicit TfrmAskBenefitsDispositionGraph(QWidget* owner = nullptr);

    static constexpr int kHelpTopic = 30;
};
