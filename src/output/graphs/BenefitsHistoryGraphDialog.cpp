/*
 * Gives the shared filter dialog the history graph's name, caption, help topic and look, and adds
 * no controls or behaviour.
 */
#include "output/graphs/BenefitsHistoryGraphDialog.h"

TfrmAskBenefitsHistoryGraph::TfrmAskBenefitsHistoryGraph(QWidget* owner, TDataController* controller)
    : TfrmAskBenefitsGraph(owner, QStringLiteral("frmAskBenefitsHistoryGraph"),
                           QStringLiteral("Benefits History Graph"), kHelpTopic,
                           TLook{.labelColons = true, .minimizeButton = true}, controller)
{
}
