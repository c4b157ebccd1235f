#pragma once
// Which family member is covered by which policy, edited in one grid: the policies down
// the left, the family members across the top, one box per link.
#include <QPointer>

class QWidget;
class TfrmCheckBoxGridView;

class TPersonPlanMatchController {
public:
    // The window belongs to the owner (the main window when none is given) and ends with
    // the controller.
    explicit TPersonPlanMatchController(QWidget* owner = nullptr);
    ~TPersonPlanMatchController();
    TPersonPlanMatchController(const TPersonPlanMatchController&) = delete;
    TPersonPlanMatchController& operator=(const TPersonPlanMatchController&) = delete;

    // Fills the grid from the recorded links and shows it modally; OK writes the ticks.
    void run();
    // Fills the grid from the household's family members, policies and links.
    void fillGrid();
    // Writes the ticks, all or nothing: a ticked pair becomes one link (an existing link
    // stays as it is), a cleared pair loses its links, and links of family members or
    // policies no longer recorded go. Links of pairs the grid does not show stay. False
    // when a statement failed: then nothing was changed.
    bool storeLinks();

    TfrmCheckBoxGridView* getView() const { return m_window; }

private:
    bool writeLinks();

    QPointer<TfrmCheckBoxGridView> m_window;
};

// The main window's command: the grid, once, for as long as it is open.
void matchFamilyMembersToPlans();
