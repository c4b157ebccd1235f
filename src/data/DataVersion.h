#pragma once
// Whether the program's database may have changed since it was last looked at, told
// without running a statement: for values that are read again and again (the report
// settings) and may be kept while the database stays as it was.
#include <QByteArray>

#include <optional>

class TDataController;

namespace dataVersion {

// A mark of the controller's SQLite database as its open pooled connections see it now.
// A later mark differs once any of those connections has written to the database, and once
// one of them has begun a transaction after another connection (a worker thread's, another
// program's) wrote to it: a change made elsewhere shows only from the program's next
// statement on. Empty for the other engines, whose changes only the server knows, inside
// a transaction, and without an open connection.
std::optional<QByteArray> mark(const TDataController* dc);

}  // namespace dataVersion
