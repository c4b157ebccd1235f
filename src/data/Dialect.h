#pragma once
// The SQL dialects that the literal builders and statements are written for.

// Dialect numbers. The numbers 2 to 5 are also driver kinds of the classic names; any
// number not listed here is the generic dialect.
enum TSqlDialect : int {
    sdGeneric = 0,
    sdAccess = 2,
    sdOracle = 3,
    sdSQLServer = 4,
    sdDB2 = 5,
    sdSQLite = 14,
    sdPostgreSQL = 15,
};

// The dialect of an ADO-style connection (the route of the "OLE:" and "ODBC:" providers).
enum TADODialect : int {
    addNIL = 0,
    addAccess = 1,
    addSQLServer = 2,
    addOracle = 3,
    addDB2 = 4,
    addSQLite = 5,
    addPostgreSQL = 6,
};
