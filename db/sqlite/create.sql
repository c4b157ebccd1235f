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
CREATE INDEX Correspondence_IsOpen ON Correspondence (IsOpen);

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
CREATE INDEX HealthcareProviderAccount_NetworkClassID ON HealthcareProviderAccount (NetworkClassID, BenefitClassID);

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
CREATE INDEX MedicalVisit_DateOfVisit ON MedicalVisit (DateOfVisit, PolicyID, BenefitClassID, NetworkClassID);
CREATE INDEX MedicalVisit_PolicyID ON MedicalVisit (PolicyID, NetworkClassID, BenefitClassID, DateOfVisit);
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
CREATE INDEX MedicalBill_ServiceDate ON MedicalBill (ServiceDate, ProviderAccountID, PolicyID);
CREATE INDEX MedicalBill_DateMatched ON MedicalBill (DateMatched);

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
CREATE INDEX ExplanationOfBenefits_DateOfService ON ExplanationOfBenefits (DateOfService, PolicyID, BenefitClassID, NetworkClassID);
CREATE INDEX ExplanationOfBenefits_DateMatched ON ExplanationOfBenefits (DateMatched);
CREATE INDEX ExplanationOfBenefits_PolicyID ON ExplanationOfBenefits (PolicyID, NetworkClassID, BenefitClassID, DateOfService);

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
CREATE INDEX Payment_PaymentTypeID ON Payment (PaymentTypeID, ClaimID);
CREATE INDEX Payment_ClaimID ON Payment (ClaimID);

CREATE TABLE PaymentDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    PaymentID INTEGER,
    Amount REAL,
    PaymentTypeID INTEGER
);
CREATE INDEX PaymentDetails_PaymentID ON PaymentDetails (PaymentID);

CREATE TABLE BenefitClassList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'General Medical Care', 1, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Preventive Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Specialist Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Hospital Stay', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Outpatient Surgery', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Emergency Room', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Urgent Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 8, 'Laboratory and X-Ray', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 9, 'Prescription Drugs', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 10, 'Mental Health Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 11, 'Physical Therapy', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 12, 'Chiropractic Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 13, 'Maternity Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 14, 'Dental Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 15, 'Vision Care', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 16, 'Medical Equipment and Supplies', 0, 1 );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 17, 'Ambulance', 0, 1 );

CREATE TABLE NetworkClassList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO NetworkClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'In Network', 1, 1 );
INSERT INTO NetworkClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Out of Network', 0, 1 );

CREATE TABLE ClaimStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Submitted', 1, 1 );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'In Process', 0, 1 );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Reimbursed', 1, 1 );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Denied', 0, 1 );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Appealed', 0, 1 );

CREATE TABLE CorrespondenceReasonList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Payment of a Bill', 0, 1 );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Dispute of a Bill', 0, 1 );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Claim for Reimbursement', 0, 1 );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Appeal of a Decision', 0, 1 );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Request for Information', 0, 1 );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Other', 0, 1 );

CREATE TABLE CorrespondenceStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Sent, Awaiting Reply', 0, 1 );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Reply Received', 0, 1 );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Follow-Up Needed', 0, 1 );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Resolved', 0, 1 );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Unresolved', 0, 1 );

CREATE TABLE EmploymentStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Employed', 0, 1 );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Self-Employed', 0, 1 );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Full-Time Student', 1, 1 );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Part-Time Student', 0, 1 );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Not Employed', 0, 1 );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Retired', 0, 1 );

CREATE TABLE EOBReasonList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Applied to Deductible', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Co-payment', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Co-insurance', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Service Not Covered', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Above Usual and Customary Charges', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Network Discount', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Out of Network', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 8, 'Benefit Limit Reached', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 9, 'Prior Authorization Missing', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 10, 'Duplicate Claim', 0, 1 );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 11, 'Other', 0, 1 );

CREATE TABLE GenderList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO GenderList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Male', 1, 1 );
INSERT INTO GenderList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Female', 1, 1 );

CREATE TABLE HealthcareProviderTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Family Doctor', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Medical Specialist', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Hospital', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Clinic', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Laboratory', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Pharmacy', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Dentist', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 8, 'Eye Doctor', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 9, 'Therapist', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 10, 'Chiropractor', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 11, 'Ambulance Service', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 12, 'Medical Equipment Supplier', 0, 1 );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 13, 'Other', 0, 1 );

CREATE TABLE HowFollowUpList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Second Notice', 0, 1 );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Past Due Notice', 0, 1 );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Final Notice', 0, 1 );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Corrected Statement', 0, 1 );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Balance after Insurance Payment', 0, 1 );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Collection Agency Notice', 0, 1 );

CREATE TABLE HowPatientAmountList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'From the Explanation of Benefits', 0, 1 );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'As Stated on the Bill', 0, 1 );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Estimated from the Policy''s Benefits', 0, 1 );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Co-payment Due at the Time of Service', 0, 1 );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Not Covered by Insurance', 0, 1 );

CREATE TABLE MaritalStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Single', 0, 1 );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Married', 0, 1 );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Domestic Partnership', 0, 1 );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Separated', 0, 1 );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Divorced', 0, 1 );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Widowed', 0, 1 );

CREATE TABLE LetterTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Letter to a Provider about a Medical Bill', 1, 1 );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Letter with a Payment to a Provider', 0, 1 );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Claim for Reimbursement to an Insurer', 0, 1 );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Appeal to an Insurer', 0, 1 );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Other Letter', 0, 1 );

CREATE TABLE ClaimSubmissionByList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO ClaimSubmissionByList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'The Provider Submits Claims to the Insurer', 0, 1 );
INSERT INTO ClaimSubmissionByList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'The Patient Pays and Claims Reimbursement', 1, 1 );

CREATE TABLE PaymentTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Co-payment', 0, 1 );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Deductible', 0, 1 );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Co-insurance', 0, 1 );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Not Covered by Insurance', 0, 1 );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Encounter Fee', 0, 1 );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'To Be Reimbursed by the Insurer', 1, 1 );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Other', 0, 1 );

CREATE TABLE PolicyTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ShortDescription TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 1, 'Medical Insurance', 'Medical', 1, 1 );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 2, 'Dental Insurance', 'Dental', 0, 1 );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 3, 'Vision Insurance', 'Vision', 0, 1 );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 4, 'Prescription Drug Insurance', 'Drugs', 0, 1 );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 5, 'Supplemental Insurance', 'Suppl.', 0, 1 );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 6, 'Long-Term Care Insurance', 'LTC', 0, 1 );

CREATE TABLE RelationshipToInsured (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Self', 1, 1 );
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Spouse', 1, 1 );
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Child', 1, 1 );
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Other', 1, 1 );

CREATE TABLE MedicalBillStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    WantLetter INTEGER NOT NULL DEFAULT 0,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    ShortDescription TEXT COLLATE NOCASE,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 1, 'Received, Not Yet Paid', 0, 0, 'Open', 1 );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 2, 'Disputed: Wrong or Missing Coverage Data', 1, 1, 'Coverage Data', 1 );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 3, 'Waiting for the Explanation of Benefits', 0, 0, 'Awaiting EOB', 1 );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 4, 'Partly Paid', 0, 0, 'Partly Paid', 1 );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 5, 'Paid in Full', 0, 0, 'Paid', 1 );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 6, 'Disputed: Unrecognized Charges', 1, 1, 'Unrecognized', 1 );

CREATE TABLE RelationshipDetailsList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    RelationshipID INTEGER,
    Gender INTEGER,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 1, 'Husband', 2, 1, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 2, 'Wife', 2, 2, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 3, 'Son', 3, 1, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 4, 'Daughter', 3, 2, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 5, 'Stepson', 3, 1, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 6, 'Stepdaughter', 3, 2, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 7, 'Foster Child', 3, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 8, 'Domestic Partner', 4, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 9, 'Parent', 4, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 10, 'Grandchild', 4, 0, 1 );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 11, 'Other Dependent', 4, 0, 1 );

CREATE TABLE SalutationList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    ItemData REAL,
    ReadOnly INTEGER NOT NULL DEFAULT 0,
    OEM INTEGER NOT NULL DEFAULT 0
);
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Mr.', 0, 1 );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Mrs.', 0, 1 );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Ms.', 0, 1 );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Miss', 0, 1 );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Dr.', 0, 1 );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Prof.', 0, 1 );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Rev.', 0, 1 );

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

CREATE TABLE PermanentValues (
    Identifier TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    DefaultValue TEXT COLLATE NOCASE
);
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ShowExpectedBenefits', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'MatchAfterBill', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'MatchAfterEOB', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ShowReportsInBrowser', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'MatchBillToVisit', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'MatchEOBToVisit', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'QuickCheckDefinedBenefits', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ShowHelloDialog', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'IncludeLetterhead', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'IncludeWorkPhone', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'IncludeHomePhone', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'IncludeCellPhone', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'IncludeEMail', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportSameWindow', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'PrintAddressee', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'PrintAddresseeBarcode', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'CloseCalculatorAfterPaste', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphExploded', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'StatusbarVisible', 'YES' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ToolbarVisible', 'YES' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddHealthcareProvider', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.HealthcareProviderVisit.Add', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.HealthcareProviderVisit.Edit', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddMedicalBill.Add', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddMedicalBill.Edit', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddEOB.Add', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddEOB.Edit', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddPayment.Add', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddPayment.Edit', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddFamilyMember', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddInsurancePolicy', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.NewBenefitsPeriod', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.Preferences', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddCase', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FormView.AddBenefitCategory', 'NO' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportRelativeTextSize', '5' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportAlternateRowCount', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'Salutation', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportBodyTypeface.Size', '8' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportTitlesTypeface.Size', '14' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayHeadingsTypeface.Size', '8' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayNormalTypeface.Size', '8' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplaySmallTypeface.Size', '7' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LetterHeadTypeface.Size', '14' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LetterBodyTypeface.Size', '14' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphTitlesTypeface.Size', '14' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphLegendTypeface.Size', '14' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LastBoot.Count', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportBodyTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportTitlesTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportAlternateRowColor', '16777215' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportAlternateColumnColor', '16777215' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayHeadingsTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayNormalTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplaySmallTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LetterHeadTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LetterBodyTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphTitlesTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphLegendTypeface.Color', '-2147483640' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayHeadingsTypeface.Treatment', 'B' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayNormalTypeface.Treatment', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplaySmallTypeface.Treatment', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphTitlesTypeface.Treatment', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphLegendTypeface.Treatment', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportBodyTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportTitlesTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayHeadingsTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplayNormalTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DisplaySmallTypeface.Name', 'Small Fonts' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LetterHeadTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LetterBodyTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphTitlesTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphLegendTypeface.Name', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'BarcodeFont', 'MS Sans Serif' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphTitlesTypeface.Filename', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphLegendTypeface.Filename', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'FirstName', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LastName', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'Address', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'City', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'State', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'PostalCode', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'HomePhone', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'WorkPhone', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'CellPhone', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'EMail', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DefaultState', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'BarcodeDelimiter', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'AddresseeLeading', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ReportFolder', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'CalculatorMode', 'RPN4' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'DataSharingMode', '1' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'GraphFill', 'pattern' );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LastBoot.Date', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LastBoot.ProgramVersion', NULL );
INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LastBoot.DatabaseVersion', NULL );

COMMIT;
