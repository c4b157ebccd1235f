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
CREATE INDEX Correspondence_IsOpen ON Correspondence (IsOpen);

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
CREATE INDEX HealthcareProviderAccount_NetworkClassID ON HealthcareProviderAccount (NetworkClassID, BenefitClassID);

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
CREATE INDEX MedicalVisit_DateOfVisit ON MedicalVisit (DateOfVisit, PolicyID, BenefitClassID, NetworkClassID);
CREATE INDEX MedicalVisit_PolicyID ON MedicalVisit (PolicyID, NetworkClassID, BenefitClassID, DateOfVisit);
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
CREATE INDEX MedicalBill_ServiceDate ON MedicalBill (ServiceDate, ProviderAccountID, PolicyID);
CREATE INDEX MedicalBill_DateMatched ON MedicalBill (DateMatched);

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
CREATE INDEX ExplanationOfBenefits_DateOfService ON ExplanationOfBenefits (DateOfService, PolicyID, BenefitClassID, NetworkClassID);
CREATE INDEX ExplanationOfBenefits_DateMatched ON ExplanationOfBenefits (DateMatched);
CREATE INDEX ExplanationOfBenefits_PolicyID ON ExplanationOfBenefits (PolicyID, NetworkClassID, BenefitClassID, DateOfService);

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
CREATE INDEX Payment_PaymentTypeID ON Payment (PaymentTypeID, ClaimID);
CREATE INDEX Payment_ClaimID ON Payment (ClaimID);

CREATE TABLE PaymentDetails (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    PaymentID INTEGER,
    Amount NUMERIC(19,4),
    PaymentTypeID INTEGER
);
CREATE INDEX PaymentDetails_PaymentID ON PaymentDetails (PaymentID);

CREATE TABLE BenefitClassList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'General Medical Care', true, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Preventive Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Specialist Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Hospital Stay', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Outpatient Surgery', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Emergency Room', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Urgent Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 8, 'Laboratory and X-Ray', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 9, 'Prescription Drugs', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 10, 'Mental Health Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 11, 'Physical Therapy', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 12, 'Chiropractic Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 13, 'Maternity Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 14, 'Dental Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 15, 'Vision Care', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 16, 'Medical Equipment and Supplies', false, true );
INSERT INTO BenefitClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 17, 'Ambulance', false, true );

CREATE TABLE NetworkClassList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO NetworkClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'In Network', true, true );
INSERT INTO NetworkClassList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Out of Network', false, true );

CREATE TABLE ClaimStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Submitted', true, true );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'In Process', false, true );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Reimbursed', true, true );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Denied', false, true );
INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Appealed', false, true );

CREATE TABLE CorrespondenceReasonList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Payment of a Bill', false, true );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Dispute of a Bill', false, true );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Claim for Reimbursement', false, true );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Appeal of a Decision', false, true );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Request for Information', false, true );
INSERT INTO CorrespondenceReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Other', false, true );

CREATE TABLE CorrespondenceStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Sent, Awaiting Reply', false, true );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Reply Received', false, true );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Follow-Up Needed', false, true );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Resolved', false, true );
INSERT INTO CorrespondenceStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Unresolved', false, true );

CREATE TABLE EmploymentStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Employed', false, true );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Self-Employed', false, true );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Full-Time Student', true, true );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Part-Time Student', false, true );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Not Employed', false, true );
INSERT INTO EmploymentStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Retired', false, true );

CREATE TABLE EOBReasonList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Applied to Deductible', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Co-payment', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Co-insurance', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Service Not Covered', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Above Usual and Customary Charges', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Network Discount', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Out of Network', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 8, 'Benefit Limit Reached', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 9, 'Prior Authorization Missing', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 10, 'Duplicate Claim', false, true );
INSERT INTO EOBReasonList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 11, 'Other', false, true );

CREATE TABLE GenderList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO GenderList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Male', true, true );
INSERT INTO GenderList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Female', true, true );

CREATE TABLE HealthcareProviderTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Family Doctor', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Medical Specialist', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Hospital', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Clinic', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Laboratory', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Pharmacy', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Dentist', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 8, 'Eye Doctor', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 9, 'Therapist', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 10, 'Chiropractor', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 11, 'Ambulance Service', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 12, 'Medical Equipment Supplier', false, true );
INSERT INTO HealthcareProviderTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 13, 'Other', false, true );

CREATE TABLE HowFollowUpList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Second Notice', false, true );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Past Due Notice', false, true );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Final Notice', false, true );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Corrected Statement', false, true );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Balance after Insurance Payment', false, true );
INSERT INTO HowFollowUpList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Collection Agency Notice', false, true );

CREATE TABLE HowPatientAmountList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'From the Explanation of Benefits', false, true );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'As Stated on the Bill', false, true );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Estimated from the Policy''s Benefits', false, true );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Co-payment Due at the Time of Service', false, true );
INSERT INTO HowPatientAmountList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Not Covered by Insurance', false, true );

CREATE TABLE MaritalStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Single', false, true );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Married', false, true );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Domestic Partnership', false, true );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Separated', false, true );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Divorced', false, true );
INSERT INTO MaritalStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Widowed', false, true );

CREATE TABLE LetterTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Letter to a Provider about a Medical Bill', true, true );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Letter with a Payment to a Provider', false, true );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Claim for Reimbursement to an Insurer', false, true );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Appeal to an Insurer', false, true );
INSERT INTO LetterTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Other Letter', false, true );

CREATE TABLE ClaimSubmissionByList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO ClaimSubmissionByList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'The Provider Submits Claims to the Insurer', false, true );
INSERT INTO ClaimSubmissionByList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'The Patient Pays and Claims Reimbursement', true, true );

CREATE TABLE PaymentTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Co-payment', false, true );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Deductible', false, true );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Co-insurance', false, true );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Not Covered by Insurance', false, true );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Encounter Fee', false, true );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'To Be Reimbursed by the Insurer', true, true );
INSERT INTO PaymentTypeList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Other', false, true );

CREATE TABLE PolicyTypeList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ShortDescription CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 1, 'Medical Insurance', 'Medical', true, true );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 2, 'Dental Insurance', 'Dental', false, true );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 3, 'Vision Insurance', 'Vision', false, true );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 4, 'Prescription Drug Insurance', 'Drugs', false, true );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 5, 'Supplemental Insurance', 'Suppl.', false, true );
INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription, ReadOnly, OEM ) VALUES ( 6, 'Long-Term Care Insurance', 'LTC', false, true );

CREATE TABLE RelationshipToInsured (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Self', true, true );
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Spouse', true, true );
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Child', true, true );
INSERT INTO RelationshipToInsured ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Other', true, true );

CREATE TABLE MedicalBillStatusList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    WantLetter BOOLEAN NOT NULL DEFAULT false,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    ShortDescription CITEXT,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 1, 'Received, Not Yet Paid', false, false, 'Open', true );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 2, 'Disputed: Wrong or Missing Coverage Data', true, true, 'Coverage Data', true );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 3, 'Waiting for the Explanation of Benefits', false, false, 'Awaiting EOB', true );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 4, 'Partly Paid', false, false, 'Partly Paid', true );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 5, 'Paid in Full', false, false, 'Paid', true );
INSERT INTO MedicalBillStatusList ( Identifier, Description, WantLetter, ReadOnly, ShortDescription, OEM ) VALUES ( 6, 'Disputed: Unrecognized Charges', true, true, 'Unrecognized', true );

CREATE TABLE RelationshipDetailsList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    RelationshipID INTEGER,
    Gender INTEGER,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 1, 'Husband', 2, 1, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 2, 'Wife', 2, 2, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 3, 'Son', 3, 1, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 4, 'Daughter', 3, 2, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 5, 'Stepson', 3, 1, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, ReadOnly, OEM ) VALUES ( 6, 'Stepdaughter', 3, 2, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 7, 'Foster Child', 3, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 8, 'Domestic Partner', 4, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 9, 'Parent', 4, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 10, 'Grandchild', 4, false, true );
INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) VALUES ( 11, 'Other Dependent', 4, false, true );

CREATE TABLE SalutationList (
    Identifier INTEGER NOT NULL PRIMARY KEY,
    Description CITEXT,
    ItemData DOUBLE PRECISION,
    ReadOnly BOOLEAN NOT NULL DEFAULT false,
    OEM BOOLEAN NOT NULL DEFAULT false
);
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 1, 'Mr.', false, true );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 2, 'Mrs.', false, true );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 3, 'Ms.', false, true );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 4, 'Miss', false, true );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 5, 'Dr.', false, true );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 6, 'Prof.', false, true );
INSERT INTO SalutationList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Rev.', false, true );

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

CREATE TABLE PermanentValues (
    Identifier CITEXT NOT NULL PRIMARY KEY,
    Description CITEXT,
    DefaultValue CITEXT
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
