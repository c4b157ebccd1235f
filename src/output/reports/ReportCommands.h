#pragma once
// The main window's report and graph commands.

// The start-up step that lets the main window's Reports menu write the reports and graphs.
void installReports();
