#pragma once
// The start-up step that makes the record windows of the tables reachable: the main
// window's table windows get their factory and the shared copies of the tables, and the
// record controller its per-table schemas and controllers (detail tables and windows).

void installRecordWindows();
