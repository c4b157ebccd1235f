-- The Quillory database on PostgreSQL.
-- Written by quillory-dbscript from the table definitions; do not edit by hand.

BEGIN;

CREATE EXTENSION IF NOT EXISTS citext;

CREATE TABLE Person (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    Salutation INTEGER,
    LastName CITEXT,
    FirstName CITEXT,
    MI CITEXT,
    RelationshipToInsured INTEGER,
    RelationshipDetailID INTEGER,
    ExplainOtherRelationship CITEXT,
    Gender INTEGER,
    Birthdate TIMESTAMP,
    EmployerOrSchoolName CITEXT,
    MaritalStatus INTEGER,
    EmploymentStatus INTEGER,
    IsHandicapped BOOLEAN NOT NULL DEFAULT false,
    SSN CITEXT,
    Address CITEXT,
    City CITEXT,
    State CITEXT,
    PostalCode CITEXT,
    HomePhone CITEXT,
    WorkPhone CITEXT
);
INSERT INTO Person ( Identifier, Description ) VALUES ( 1, '(No Family Member)' );

CREATE TABLE Policy (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    PrimaryInsuredID INTEGER,
    TypeID INTEGER,
    Carrier CITEXT,
    PolicyStartDate TIMESTAMP,
    PolicyEndDate TIMESTAMP,
    GroupNumber CITEXT,
    GroupName CITEXT,
    IDNumber CITEXT,
    SSN CITEXT,
    Address1 CITEXT,
    Address2 CITEXT,
    City CITEXT,
    State CITEXT,
    PostalCode CITEXT,
    EMailAddress CITEXT,
    Telephone CITEXT,
    FraudTelephone CITEXT,
    IsCurrent BOOLEAN NOT NULL DEFAULT false,
    LifetimeLimit NUMERIC(19,4),
    AnnualLimit NUMERIC(19,4),
    AppealAddressee CITEXT,
    AppealAddress1 CITEXT,
    AppealAddress2 CITEXT,
    AppealCity CITEXT,
    AppealState CITEXT,
    AppealPostalCode CITEXT,
    ClaimAddressee CITEXT,
    ClaimAddress1 CITEXT,
    ClaimAddress2 CITEXT,
    ClaimCity CITEXT,
    ClaimState CITEXT,
    ClaimPostalCode CITEXT
);
CREATE INDEX Policy_PrimaryInsuredID ON Policy (PrimaryInsuredID);

CREATE TABLE PersonPolicyMatrix (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    PersonID INTEGER,
    PolicyID INTEGER,
    FirstDate TIMESTAMP,
    LastDate TIMESTAMP
);
CREATE INDEX PersonPolicyMatrix_PersonID ON PersonPolicyMatrix (PersonID);
CREATE INDEX PersonPolicyMatrix_PolicyID ON PersonPolicyMatrix (PolicyID);

CREATE TABLE BenefitsPeriod (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    PolicyID INTEGER,
    StartDate TIMESTAMP,
    EndDate TIMESTAMP,
    IsCurrent BOOLEAN NOT NULL DEFAULT false,
    DefaultDeductible NUMERIC(19,4),
    DefaultCopayRate DOUBLE PRECISION,
    DefaultCopayLimit NUMERIC(19,4),
    DefaultMaxOutOfPocket NUMERIC(19,4),
    DefaultEncounterFee NUMERIC(19,4),
    DefaultCarryoverPeriod INTEGER,
    AnnualLimit NUMERIC(19,4)
);
CREATE INDEX BenefitsPeriod_PolicyID ON BenefitsPeriod (PolicyID);

CREATE TABLE BenefitsPeriodDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    BenefitsPeriodID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    BenefitContactID INTEGER,
    Deductible NUMERIC(19,4),
    CopayRate DOUBLE PRECISION,
    CopayLimit NUMERIC(19,4),
    MaxOutOfPocket NUMERIC(19,4),
    EncounterFee NUMERIC(19,4),
    SeparateDeductible BOOLEAN NOT NULL DEFAULT false,
    SeparateCopayment BOOLEAN NOT NULL DEFAULT false,
    SeparateMaxOutOfPocket BOOLEAN NOT NULL DEFAULT false,
    CarryoverDeductiblePeriod INTEGER,
    SeparateLifetimeLimit NUMERIC(19,4),
    SeparateAnnualLimit NUMERIC(19,4),
    AnnualVisitLimit INTEGER
);
CREATE INDEX BenefitsPeriodDetails_BenefitsPeriodID ON BenefitsPeriodDetails (BenefitsPeriodID);

CREATE TABLE BenefitContact (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    BenefitClassID INTEGER,
    PolicyID INTEGER,
    Address1 CITEXT,
    Address2 CITEXT,
    City CITEXT,
    State CITEXT,
    PostalCode CITEXT,
    EMailAddress CITEXT,
    Telephone CITEXT,
    EmergencyTelephone CITEXT
);
CREATE INDEX BenefitContact_PolicyID ON BenefitContact (PolicyID);

CREATE TABLE Claim (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    PaymentID INTEGER,
    ExpectedAmount NUMERIC(19,4),
    ClaimSubmitDate TIMESTAMP,
    ClaimStatus INTEGER,
    ReplacesClaimID INTEGER,
    ReimbursementDate TIMESTAMP,
    ReimbursementAmount NUMERIC(19,4),
    Remarks CITEXT
);
CREATE INDEX Claim_PaymentID ON Claim (PaymentID);

CREATE TABLE Cases (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    PersonID INTEGER,
    StartDate TIMESTAMP,
    EndDate TIMESTAMP,
    IsOpen BOOLEAN NOT NULL DEFAULT false,
    BriefDescription CITEXT,
    EmploymentRelatedInjury BOOLEAN NOT NULL DEFAULT false,
    WorkersCompensation BOOLEAN NOT NULL DEFAULT false,
    AutoAccident BOOLEAN NOT NULL DEFAULT false,
    AutoAccidentState CITEXT,
    OtherAccident BOOLEAN NOT NULL DEFAULT false,
    IsPregnancy BOOLEAN NOT NULL DEFAULT false,
    Remarks CITEXT,
    Subjective CITEXT,
    Objective CITEXT,
    Action CITEXT,
    Plan CITEXT
);
CREATE INDEX Cases_PersonID ON Cases (PersonID);

CREATE TABLE Correspondence (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    DateSent TIMESTAMP,
    LetterType INTEGER,
    MedicalVisitID INTEGER,
    MedicalBillID INTEGER,
    ExplanationofBenefitsID INTEGER,
    PaymentID INTEGER,
    ReasonID INTEGER,
    IsOpen BOOLEAN NOT NULL DEFAULT false,
    DateClosed TIMESTAMP,
    Status INTEGER,
    LetterText CITEXT,
    RemarksOpen CITEXT,
    RemarksOngoing CITEXT,
    RemarksClosing CITEXT
);
CREATE INDEX Correspondence_MedicalVisitID ON Correspondence (MedicalVisitID);
CREATE INDEX Correspondence_MedicalBillID ON Correspondence (MedicalBillID);
CREATE INDEX Correspondence_ExplanationofBenefitsID ON Correspondence (ExplanationofBenefitsID);
CREATE INDEX Correspondence_PaymentID ON Correspondence (PaymentID);

CREATE TABLE AppealsAndProtests (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    MedicalBenefitID INTEGER,
    DateInitiated TIMESTAMP,
    Reason CITEXT
);
CREATE INDEX AppealsAndProtests_MedicalBenefitID ON AppealsAndProtests (MedicalBenefitID);

CREATE TABLE HealthcareProvider (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    HealthcareProviderTypeID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    CompanyName CITEXT,
    Address1 CITEXT,
    Address2 CITEXT,
    City CITEXT,
    State CITEXT,
    PostalCode CITEXT,
    TaxIDNumber CITEXT,
    IsSSN BOOLEAN NOT NULL DEFAULT false,
    DoctorSalutation INTEGER,
    DoctorLastName CITEXT,
    DoctorFirstName CITEXT,
    DoctorEMailAddress CITEXT,
    DoctorTelephone CITEXT,
    EmergencyTelephone CITEXT,
    ContactSalutation INTEGER,
    ContactLastName CITEXT,
    ContactFirstName CITEXT,
    ContactEMailAddress CITEXT,
    IsActive BOOLEAN NOT NULL DEFAULT false,
    ClaimSubmissionBy INTEGER
);

CREATE TABLE HealthcareProviderAccount (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    HealthcareProviderID INTEGER,
    AccountNumber CITEXT,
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
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    CaseID INTEGER,
    PersonID INTEGER,
    ProviderID INTEGER,
    PolicyID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    DateOfVisit TIMESTAMP,
    BriefDescription CITEXT,
    ReasonForVisit CITEXT,
    EmploymentRelatedInjury BOOLEAN NOT NULL DEFAULT false,
    WorkersCompensation BOOLEAN NOT NULL DEFAULT false,
    AutoAccident BOOLEAN NOT NULL DEFAULT false,
    AutoAccidentState CITEXT,
    OtherAccident BOOLEAN NOT NULL DEFAULT false,
    IsPregnancy BOOLEAN NOT NULL DEFAULT false
);
CREATE INDEX MedicalVisit_CaseID ON MedicalVisit (CaseID);
CREATE INDEX MedicalVisit_PersonID ON MedicalVisit (PersonID);
CREATE INDEX MedicalVisit_ProviderID ON MedicalVisit (ProviderID);
INSERT INTO MedicalVisit ( Identifier, Description ) VALUES ( 1, '(No Visit)' );

CREATE TABLE MedicalBill (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    InvoiceNumber CITEXT,
    FollowUpTo INTEGER,
    HowFollowUp INTEGER,
    StatementDate TIMESTAMP,
    ServiceDate TIMESTAMP,
    DateReceived TIMESTAMP,
    MedicalVisitID INTEGER,
    ProviderAccountID INTEGER,
    PersonID INTEGER,
    PolicyID INTEGER,
    TotalAmount NUMERIC(19,4),
    PatientAmount NUMERIC(19,4),
    HowPatientAmount INTEGER,
    DateMatched TIMESTAMP,
    Status INTEGER
);
CREATE INDEX MedicalBill_MedicalVisitID ON MedicalBill (MedicalVisitID);
CREATE INDEX MedicalBill_ProviderAccountID ON MedicalBill (ProviderAccountID);

CREATE TABLE MedicalBillDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    MedicalBillID INTEGER,
    ServiceDescription CITEXT,
    Cost NUMERIC(19,4),
    BenefitClassID INTEGER,
    Status INTEGER
);
CREATE INDEX MedicalBillDetails_MedicalBillID ON MedicalBillDetails (MedicalBillID);

CREATE TABLE ExplanationOfBenefits (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ClaimNumber CITEXT,
    DateReceived TIMESTAMP,
    MedicalVisitID INTEGER,
    ProviderAccountID INTEGER,
    PersonID INTEGER,
    PolicyID INTEGER,
    BenefitClassID INTEGER,
    NetworkClassID INTEGER,
    DateOfService TIMESTAMP,
    TotalBilled NUMERIC(19,4),
    TotalNotCovered NUMERIC(19,4),
    TotalBenefitsApproved NUMERIC(19,4),
    TotalPatientResponsibility NUMERIC(19,4),
    PatientDeductible NUMERIC(19,4),
    PatientCopayment NUMERIC(19,4),
    PatientEncounterFee NUMERIC(19,4),
    EOBReasonID INTEGER,
    DateMatched TIMESTAMP
);
CREATE INDEX ExplanationOfBenefits_MedicalVisitID ON ExplanationOfBenefits (MedicalVisitID);
CREATE INDEX ExplanationOfBenefits_ProviderAccountID ON ExplanationOfBenefits (ProviderAccountID);

CREATE TABLE ExplanationOfBenefitsDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    ExplanationOfBenefitsID INTEGER,
    ServiceDescription CITEXT,
    AmountBilled NUMERIC(19,4),
    AmountNotCovered NUMERIC(19,4),
    AmountApproved NUMERIC(19,4),
    AmountPatientResponsibility NUMERIC(19,4),
    ReasonDescription CITEXT,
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
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    DatePaid TIMESTAMP,
    Amount NUMERIC(19,4),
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
    Amount NUMERIC(19,4),
    PaymentTypeID INTEGER
);
CREATE INDEX PaymentDetails_PaymentID ON PaymentDetails (PaymentID);

-- Record locks
CREATE TABLE RLMUsers (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Username CITEXT,
    Computername CITEXT
);
CREATE TABLE RLMRecords (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    RLMUserID INTEGER,
    Tablename CITEXT,
    Recnum INTEGER
);
CREATE UNIQUE INDEX RLMRecords_Tablename_Recnum ON RLMRecords (Tablename, Recnum);
CREATE INDEX RLMRecords_RLMUserID ON RLMRecords (RLMUserID);

COMMIT;
