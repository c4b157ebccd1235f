#pragma once
// The driver kinds that a provider text names (see providers::databaseDriverName). The
// numbers are fixed: the kinds 2 to 5 double as the dialect numbers of their engines.

enum TDriverKind : int {
    dkNone = 0,  // no kind derived yet (before the first open)
    dkStandard = 1,  // "STANDARD": Paradox, dBase or FoxPro files
    dkMSAccess = 2,  // "MSACCESS"
    dkOracle = 3,  // "ORACLE"
    dkMSSQL = 4,  // "MSSQL"
    dkDB2 = 5,  // "DB2"
    dkODBC = 6,  // "ODBC": a data source name
    dkDBase = 7,  // "DBASE"
    dkFoxPro = 8,  // "FOXPRO"
    dkInformix = 9,  // "INFORMIX"
    dkInterBase = 10,  // "INTRBASE"
    dkSybase = 11,  // "SYBASE"
    dkOLE = 12,  // "OLE: " + provider name
    dkODBCDriver = 13,  // "ODBC: " + ODBC driver name
};
