#pragma once
// The start-up step that lets the main window's commands start the wizards.

void installWizards();
