#pragma once
// Warns, while a wizard collects a new record, that the database already holds one that
// looks the same. Each check counts the matching rows; when there is one it reads the
// first and asks whether to change the entries (6 Yes), keep them (7 No) or abandon the
// entry (2 Cancel); 1 means nothing was asked. The checker remembers what it last
// checked, so that walking back and forth through a wizard asks a question only once.
#include <QString>

#include "platform/DateTime.h"

class TDuplicateChecker {
public:
    // The program's checker, created on first use.
    static TDuplicateChecker* instance();

    // Forgets every remembered value; a wizard calls it when it is created.
    void reset();

    int checkProviderByDoctorName(int ownID, const QString& firstName, const QString& lastName);
    int checkProviderByCompanyName(int ownID, const QString& companyName);
    // Remembers nothing: asks every time a match exists.
    int checkEOBClaimNumber(int ownID, const QString& claimNumber);
    int checkBillInvoiceNumber(int ownID, int accountID, const QString& invoiceNumber);
    int checkSimilarBill(int ownID, int accountID, double totalAmount, TDateTime serviceDate, int personID);
    int checkSimilarVisit(int ownID, int providerID, TDateTime dateOfVisit, int personID);
    int checkSimilarPayment(int ownID, int accountID, int paymentTypeID, double amount, TDateTime datePaid);
    int checkSimilarEOB(int ownID, int accountID, double totalBilled, TDateTime dateOfService, int personID);

private:
    TDuplicateChecker();

    int m_ownID;
    int m_providerOrAccountID;
    int m_accountID;
    int m_personID;
    TDateTime m_date;
    double m_eobAmount;
    double m_billAmount;
    QString m_companyName;
    QString m_firstName;
    QString m_lastName;
    QString m_invoiceNumber;
    TDateTime m_paymentDate;
    int m_paymentTypeID;
    double m_paymentAmount;
};
