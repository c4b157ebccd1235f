/*
 * Passes its own form name, caption and help topic to the shared filter dialog, which does the
 * rest.
 */
#include "output/graphs/BenefitsDispositionGraphDialog.h"

TfrmAskBenefitsDispositionGraph::TfrmAskBenefitsDispositionGraph(QWidget* owner)
    : TfrmAskBenefitsGraph(owner, QStringLiteral("frmAskBenefitsDispositionGraph"),
                           QStringLiteral("Benefits Disposition Graph"), kHelpTopic, TLook{})
{
}
