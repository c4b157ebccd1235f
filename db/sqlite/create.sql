-- The Quillory database on SQLite.
-- Written by quillory-dbscript from the table definitions; do not edit by hand.

BEGIN TRANSACTION;

CREATE TABLE Person (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    Salutation INTEGER,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MI TEXT COLLATE NOCASE,
    RelationshipToInsured INTEGER,
    RelationshipDetailID INTEGER,
    ExplainOtherRelationship TEXT COLLATE NOCASE,
    Gender INTEGER,
    Birthdate TEXT,
    EmployerOrSchoolName TEXT COLLATE NOCASE,
    MaritalStatus INTEGER,
    EmploymentStatus INTEGER,
    IsHandicapped INTEGER NOT NULL DEFAULT 0,
    SSN TEXT COLLATE NOCASE,
    Address TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    PostalCode TEXT COLLATE NOCASE,
    HomePhone TEXT COLLATE NOCASE,
    WorkPhone TEXT COLLATE NOCASE
);
INSERT INTO Person ( Identifier, Description ) VALUES ( 1, '(No Family Member)' );

CREATE TABLE Policy (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    PrimaryInsuredID INTEGER,
    TypeID INTEGER,
    Carrier TEXT COLLATE NOCASE,
    PolicyStartDate TEXT,
    PolicyEndDate TEXT,
    GroupNumber TEXT COLLATE NOCASE,
    GroupName TEXT COLLATE NOCASE,
    IDNumber TEXT COLLATE NOCASE,
    SSN TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    PostalCode TEXT COLLATE NOCASE,
    EMailAddress TEXT COLLATE NOCASE,
    Telephone TEXT COLLATE NOCASE,
    FraudTelephone TEXT COLLATE NOCASE,
    IsCurrent INTEGER NOT NULL DEFAULT 0,
    LifetimeLimit REAL,
    AnnualLimit REAL,
    AppealAddressee TEXT COLLATE NOCASE,
    AppealAddress1 TEXT COLLATE NOCASE,
    AppealAddress2 TEXT COLLATE NOCASE,
    AppealCity TEXT COLLATE NOCASE,
    AppealState TEXT COLLATE NOCASE,
    AppealPostalCode TEXT COLLATE NOCASE,
    ClaimAddressee TEXT COLLATE NOCASE,
    ClaimAddress1 TEXT COLLATE NOCASE,
    ClaimAddress2 TEXT COLLATE NOCASE,
    ClaimCity TEXT COLLATE NOCASE,
    ClaimState TEXT COLLATE NOCASE,
    ClaimPostalCode TEXT COLLATE NOCASE
);
CREATE INDEX Policy_PrimaryInsuredID ON Policy (PrimaryInsuredID);

CREATE TABLE PersonPolicyMatrix (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    PersonID INTEGER,
    PolicyID INTEGER,
    FirstDate TEXT,
    LastDate TEXT
);
CREATE INDEX PersonPolicyMatrix_PersonID ON PersonPolicyMatrix (PersonID);
CREATE INDEX PersonPolicyMatrix_PolicyID ON PersonPolicyMatrix (PolicyID);

CREATE TABLE BenefitsPeriod (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    PolicyID INTEGER,
    StartDate TEXT,
    EndDate TEXT,
    IsCurrent INTEGER NOT NULL DEFAULT 0,
    DefaultDeductible REAL,
    DefaultCopayRate REAL,
    DefaultCopayLimit REAL,
    DefaultMaxOutOfPocket REAL,
    DefaultEncounterFee REAL,
    DefaultCarryoverPeriod INTEGER,
    AnnualLimit REAL
);
CREATE INDEX BenefitsPeriod_PolicyID ON BenefitsPeriod (PolicyID);

CREATE TABLE BenefitsPeriodDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    BenefitsPeriodID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    BenefitContactID INTEGER,
    Deductible REAL,
    CopayRate REAL,
    CopayLimit REAL,
    MaxOutOfPocket REAL,
    EncounterFee REAL,
    SeparateDeductible INTEGER NOT NULL DEFAULT 0,
    SeparateCopayment INTEGER NOT NULL DEFAULT 0,
    SeparateMaxOutOfPocket INTEGER NOT NULL DEFAULT 0,
    CarryoverDeductiblePeriod INTEGER,
    SeparateLifetimeLimit REAL,
    SeparateAnnualLimit REAL,
    AnnualVisitLimit INTEGER
);
CREATE INDEX BenefitsPeriodDetails_BenefitsPeriodID ON BenefitsPeriodDetails (BenefitsPeriodID);

CREATE TABLE BenefitContact (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    BenefitClassID INTEGER,
    PolicyID INTEGER,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    PostalCode TEXT COLLATE NOCASE,
    EMailAddress TEXT COLLATE NOCASE,
    Telephone TEXT COLLATE NOCASE,
    EmergencyTelephone TEXT COLLATE NOCASE
);
CREATE INDEX BenefitContact_PolicyID ON BenefitContact (PolicyID);

CREATE TABLE Claim (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    PaymentID INTEGER,
    ExpectedAmount REAL,
    ClaimSubmitDate TEXT,
    ClaimStatus INTEGER,
    ReplacesClaimID INTEGER,
    ReimbursementDate TEXT,
    ReimbursementAmount REAL,
    Remarks TEXT COLLATE NOCASE
);
CREATE INDEX Claim_PaymentID ON Claim (PaymentID);

CREATE TABLE Cases (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    PersonID INTEGER,
    StartDate TEXT,
    EndDate TEXT,
    IsOpen INTEGER NOT NULL DEFAULT 0,
    BriefDescription TEXT COLLATE NOCASE,
    EmploymentRelatedInjury INTEGER NOT NULL DEFAULT 0,
    WorkersCompensation INTEGER NOT NULL DEFAULT 0,
    AutoAccident INTEGER NOT NULL DEFAULT 0,
    AutoAccidentState TEXT COLLATE NOCASE,
    OtherAccident INTEGER NOT NULL DEFAULT 0,
    IsPregnancy INTEGER NOT NULL DEFAULT 0,
    Remarks TEXT COLLATE NOCASE,
    Subjective TEXT COLLATE NOCASE,
    Objective TEXT COLLATE NOCASE,
    Action TEXT COLLATE NOCASE,
    Plan TEXT COLLATE NOCASE
);
CREATE INDEX Cases_PersonID ON Cases (PersonID);

CREATE TABLE Correspondence (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    DateSent TEXT,
    LetterType INTEGER,
    MedicalVisitID INTEGER,
    MedicalBillID INTEGER,
    ExplanationofBenefitsID INTEGER,
    PaymentID INTEGER,
    ReasonID INTEGER,
    IsOpen INTEGER NOT NULL DEFAULT 0,
    DateClosed TEXT,
    Status INTEGER,
    LetterText TEXT COLLATE NOCASE,
    RemarksOpen TEXT COLLATE NOCASE,
    RemarksOngoing TEXT COLLATE NOCASE,
    RemarksClosing TEXT COLLATE NOCASE
);
CREATE INDEX Correspondence_MedicalVisitID ON Correspondence (MedicalVisitID);
CREATE INDEX Correspondence_MedicalBillID ON Correspondence (MedicalBillID);
CREATE INDEX Correspondence_ExplanationofBenefitsID ON Correspondence (ExplanationofBenefitsID);
CREATE INDEX Correspondence_PaymentID ON Correspondence (PaymentID);

CREATE TABLE AppealsAndProtests (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    MedicalBenefitID INTEGER,
    DateInitiated TEXT,
    Reason TEXT COLLATE NOCASE
);
CREATE INDEX AppealsAndProtests_MedicalBenefitID ON AppealsAndProtests (MedicalBenefitID);

CREATE TABLE HealthcareProvider (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    HealthcareProviderTypeID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    CompanyName TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    PostalCode TEXT COLLATE NOCASE,
    TaxIDNumber TEXT COLLATE NOCASE,
    IsSSN INTEGER NOT NULL DEFAULT 0,
    DoctorSalutation INTEGER,
    DoctorLastName TEXT COLLATE NOCASE,
    DoctorFirstName TEXT COLLATE NOCASE,
    DoctorEMailAddress TEXT COLLATE NOCASE,
    DoctorTelephone TEXT COLLATE NOCASE,
    EmergencyTelephone TEXT COLLATE NOCASE,
    ContactSalutation INTEGER,
    ContactLastName TEXT COLLATE NOCASE,
    ContactFirstName TEXT COLLATE NOCASE,
    ContactEMailAddress TEXT COLLATE NOCASE,
    IsActive INTEGER NOT NULL DEFAULT 0,
    ClaimSubmissionBy INTEGER
);

CREATE TABLE HealthcareProviderAccount (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    HealthcareProviderID INTEGER,
    AccountNumber TEXT COLLATE NOCASE,
    PersonID INTEGER,
    PolicyID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    ClaimSubmissionBy INTEGER
);
CREATE INDEX HealthcareProviderAccount_HealthcareProviderID ON HealthcareProviderAccount (HealthcareProviderID);
CREATE INDEX HealthcareProviderAccount_PersonID ON HealthcareProviderAccount (PersonID);

CREATE TABLE MedicalVisit (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    CaseID INTEGER,
    PersonID INTEGER,
    ProviderID INTEGER,
    PolicyID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    DateOfVisit TEXT,
    BriefDescription TEXT COLLATE NOCASE,
    ReasonForVisit TEXT COLLATE NOCASE,
    EmploymentRelatedInjury INTEGER NOT NULL DEFAULT 0,
    WorkersCompensation INTEGER NOT NULL DEFAULT 0,
    AutoAccident INTEGER NOT NULL DEFAULT 0,
    AutoAccidentState TEXT COLLATE NOCASE,
    OtherAccident INTEGER NOT NULL DEFAULT 0,
    IsPregnancy INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX MedicalVisit_CaseID ON MedicalVisit (CaseID);
CREATE INDEX MedicalVisit_PersonID ON MedicalVisit (PersonID);
CREATE INDEX MedicalVisit_ProviderID ON MedicalVisit (ProviderID);
INSERT INTO MedicalVisit ( Identifier, Description ) VALUES ( 1, '(No Visit)' );

CREATE TABLE MedicalBill (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    InvoiceNumber TEXT COLLATE NOCASE,
    FollowUpTo INTEGER,
    HowFollowUp INTEGER,
    StatementDate TEXT,
    ServiceDate TEXT,
    DateReceived TEXT,
    MedicalVisitID INTEGER,
    ProviderAccountID INTEGER,
    PersonID INTEGER,
    PolicyID INTEGER,
    TotalAmount REAL,
    PatientAmount REAL,
    HowPatientAmount INTEGER,
    DateMatched TEXT,
    Status INTEGER
);
CREATE INDEX MedicalBill_MedicalVisitID ON MedicalBill (MedicalVisitID);
CREATE INDEX MedicalBill_ProviderAccountID ON MedicalBill (ProviderAccountID);

CREATE TABLE MedicalBillDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    MedicalBillID INTEGER,
    ServiceDescription TEXT COLLATE NOCASE,
    Cost REAL,
    BenefitClassID INTEGER,
    Status INTEGER
);
CREATE INDEX MedicalBillDetails_MedicalBillID ON MedicalBillDetails (MedicalBillID);

CREATE TABLE ExplanationOfBenefits (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ClaimNumber TEXT COLLATE NOCASE,
    DateReceived TEXT,
    MedicalVisitID INTEGER,
    ProviderAccountID INTEGER,
    PersonID INTEGER,
    PolicyID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    DateOfService TEXT,
    TotalBilled REAL,
    TotalNotCovered REAL,
    TotalBenefitsApproved REAL,
    TotalPatientResponsibility REAL,
    PatientDeductible REAL,
    PatientCopayment REAL,
    PatientEncounterFee REAL,
    EOBReasonID INTEGER,
    DateMatched TEXT
);
CREATE INDEX ExplanationOfBenefits_MedicalVisitID ON ExplanationOfBenefits (MedicalVisitID);
CREATE INDEX ExplanationOfBenefits_ProviderAccountID ON ExplanationOfBenefits (ProviderAccountID);

CREATE TABLE ExplanationOfBenefitsDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    ExplanationOfBenefitsID INTEGER,
    ServiceDescription TEXT COLLATE NOCASE,
    AmountBilled REAL,
    AmountNotCovered REAL,
    AmountApproved REAL,
    AmountPatientResponsibility REAL,
    ReasonDescription TEXT COLLATE NOCASE,
    EOBReasonID INTEGER
);
CREATE INDEX ExplanationOfBenefitsDetails_ExplanationOfBenefitsID ON ExplanationOfBenefitsDetails (ExplanationOfBenefitsID);

CREATE TABLE MedicalBillToEOB (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    MedicalBillID INTEGER,
    ExplanationOfBenefitsID INTEGER
);
CREATE INDEX MedicalBillToEOB_MedicalBillID ON MedicalBillToEOB (MedicalBillID);
CREATE INDEX MedicalBillToEOB_ExplanationOfBenefitsID ON MedicalBillToEOB (ExplanationOfBenefitsID);

CREATE TABLE Payment (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    DatePaid TEXT,
    Amount REAL,
    ProviderAccountID INTEGER,
    PaymentTypeID INTEGER,
    MedicalBillID INTEGER,
    MedicalVisitID INTEGER,
    ClaimID INTEGER
);
CREATE INDEX Payment_ProviderAccountID ON Payment (ProviderAccountID);
CREATE INDEX Payment_MedicalBillID ON Payment (MedicalBillID);
CREATE INDEX Payment_MedicalVisitID ON Payment (MedicalVisitID);

CREATE TABLE PaymentDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    PaymentID INTEGER,
    Amount REAL,
    PaymentTypeID INTEGER
);
CREATE INDEX PaymentDetails_PaymentID ON PaymentDetails (PaymentID);

-- Record locks
CREATE TABLE RLMUsers (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Username TEXT COLLATE NOCASE,
    Computername TEXT COLLATE NOCASE
);
CREATE TABLE RLMRecords (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    RLMUserID INTEGER,
    Tablename TEXT COLLATE NOCASE,
    Recnum INTEGER
);
CREATE UNIQUE INDEX RLMRecords_Tablename_Recnum ON RLMRecords (Tablename, Recnum);
CREATE INDEX RLMRecords_RLMUserID ON RLMRecords (RLMUserID);

COMMIT;
