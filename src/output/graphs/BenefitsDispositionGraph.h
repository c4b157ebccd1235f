#pragma once
// The benefits disposition graph: a pie of where the money of the explanations of
// benefits went (paid and discounted by the insurance, and what the patient owed as
// encounter fees, deductible, co-payment and otherwise), over the filters the user picks
// in its dialog. The pie is written as a one-page PDF file in the report folder and
// handed to the user's PDF reader.
#include <QString>

#include "output/graphs/BenefitsGraph.h"

class TGraph;

// The seven sums of one graph.
struct TBenefitsDispositionSums {
    double billTotal = 0;  // tells only whether there is data
    double insurancePaid = 0;
    double insuranceDiscounted = 0;
    double encounterFees = 0;
    double deductible = 0;
    double coPayment = 0;
    double patientTotal = 0;

    double otherwiseResponsible() const { return patientTotal - (encounterFees + deductible + coPayment); }
    // What the pie shows of an amount: a pie holds shares, so an amount below 0 (a
    // discount past the amount billed, where an EOB lacks it) enters as 0.
    static double slice(double amount) { return amount > 0 ? amount : 0; }
    // The six slices of the pie added up.
    double pieTotal() const;
    // Any of the seven sums above half a cent.
    bool hasData() const;
    // Something to draw: data, and slices that add up to more than half a cent (a pie of
    // nothing cannot be divided into slices).
    bool canDraw() const { return hasData() && pieTotal() > kHalfCent; }

    static constexpr double kHalfCent = 0.005;
};

class TBenefitsDispositionGraph {
public:
    static const QString kTitle;  // "Benefits Disposition"
    static const QString kFileBase;  // "BenefitsDispositionGraph"
    static const QString kCreator;

    TBenefitsDispositionGraph();
    ~TBenefitsDispositionGraph();
    TBenefitsDispositionGraph(const TBenefitsDispositionGraph&) = delete;
    TBenefitsDispositionGraph& operator=(const TBenefitsDispositionGraph&) = delete;

    // The main window's command: the dialog, then (on OK) the graph.
    static void run();
    // Shows the filter dialog; on OK takes its answers and answers true.
    bool ask();
    // Sums, draws, writes and opens the graph; without anything to draw only says so.
    // Answers the file written (empty when there was nothing to draw).
    QString execute();

    const TBenefitsGraphFilter& filter() const { return m_filter; }
    void setFilter(const TBenefitsGraphFilter& filter) { m_filter = filter; }

    TBenefitsDispositionSums querySums() const;

private:
    void fillGraph(TGraph& graph, const TBenefitsDispositionSums& sums) const;

    TBenefitsGraphFilter m_filter;
};
