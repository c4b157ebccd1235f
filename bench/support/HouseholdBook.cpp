/*
 * Fills an empty database with ten years of one family's medical insurance records and can check
 * the result afterwards. writeHouseholdBook runs BookBuilder::build inside one transaction; its
 * steps store rows through Writer and leave ids, dates and amounts in vectors for the later steps.
 * People, providers and cases travel between steps as positions in those vectors, which are turned
 * into database ids when a row is filled. The random numbers come from one seeded sequence, so
 * adding, removing or moving a draw changes the values drawn after it. checkBook restores the
 * catalogued tables and looks for broken references.
 */
#include "support/HouseholdBook.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "schemas/engine/SchemaCatalog.h"
#include "schemas/household/AppealsAndProtestsSchema.h"
#include "schemas/household/BenefitContactSchema.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/BenefitsPeriodSchema.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/ClaimSchema.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/ExplanationOfBenefitsDetailsSchema.h"
#include "schemas/providers/ExplanationOfBenefitsSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillDetailsSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/MedicalBillToEOBSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "schemas/providers/PaymentDetailsSchema.h"
#include "schemas/providers/PaymentSchema.h"

namespace quillory::bench {

int BookResult::total() const
{
    int sum = 0;
    for (const BookTableCount& count : counts)
        sum += count.rows;
    return sum;
}

// A table gets an entry when its first row is counted, so 0 comes back both for a table that
// received nothing and for a name that does not exist. Letter case does not matter.
int BookResult::rowsOf(const QString& table) const
{
    for (const BookTableCount& count : counts)
        if (count.table.compare(table, Qt::CaseInsensitive) == 0)
            return count.rows;
    return 0;
}

namespace {

// --- Codes of the delivered lists ---

enum BenefitClass : int {
    // The values are written into the rows as they stand, for example by setBenefitClassID, and
    // they are also the keys of classTexts. Renumbering one changes the stored data, so it has to
    // agree with the list the rows refer to.
    bcGeneral = 1,
    bcPreventive = 2,
    bcSpecialist = 3,
    bcHospital = 4,
    bcOutpatientSurgery = 5,
    bcEmergency = 6,
    bcUrgentCare = 7,
    bcLabXRay = 8,
    bcDrugs = 9,
    bcMentalHealth = 10,
    bcPhysicalTherapy = 11,
    bcChiropractic = 12,
    bcMaternity = 13,
    bcDental = 14,
    bcVision = 15,
    bcEquipment = 16,
    bcAmbulance = 17,
};
enum NetworkClass : int { ncIn = 1, ncOut = 2 };
enum ProviderType : int {
    ptFamilyDoctor = 1,
    ptSpecialist = 2,
    ptHospital = 3,
    ptClinic = 4,
    ptLaboratory = 5,
    ptPharmacy = 6,
    ptDentist = 7,
    ptEyeDoctor = 8,
    ptTherapist = 9,
    ptChiropractor = 10,
    ptAmbulance = 11,
    ptEquipment = 12,
    ptOther = 13,
};
// A status steers more than the bill's own field: writeVisitsAndMoney stores a payment only for
// bsPaid and bsPartlyPaid, and writeCorrespondence draws its dispute letters from the bills with
// one of the two disputed values.
enum BillStatus : int {
    bsOpen = 1,
    bsDisputedCoverage = 2,
    bsWaitingForEOB = 3,
    bsPartlyPaid = 4,
    bsPaid = 5,
    bsDisputedCharges = 6
};
enum PaymentType : int {
    pyCopay = 1,
    pyDeductible = 2,
    pyCoinsurance = 3,
    pyNotCovered = 4,
    pyEncounterFee = 5,
    pyReimbursable = 6
};
// These values double as positions in the reasonTexts array of writeVisitsAndMoney, which keeps an
// empty text at 0 because the codes begin at 1. A new reason needs a text at the same position.
enum EOBReason : int {
    erDeductible = 1,
    erCopay = 2,
    erCoinsurance = 3,
    erNotCovered = 4,
    erAboveUsual = 5,
    erNetworkDiscount = 6
};
enum ClaimStatus : int { csSubmitted = 1, csInProcess = 2, csReimbursed = 3, csDenied = 4, csAppealed = 5 };

// --- The seeded random source (the same numbers on every platform) ---

class BookRandom {
public:
    explicit BookRandom(quint64 seed) : m_state(seed) {}

    // SplitMix64: the state grows by a fixed odd constant, and the shifts and multiplications mix
    // a copy of it. The arithmetic is unsigned and wraps at 64 bits, so the sequence depends on
    // the seed alone. The helpers below do without the standard library's distributions, whose
    // results may differ between implementations.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < count.
    int below(int count) { return count <= 1 ? 0 : static_cast<int>(next() % static_cast<quint64>(count)); }
    // low <= result <= high.
    int between(int low, int high) { return low + below(high - low + 1); }
    // The upper 53 bits fit a double exactly, and the factor is 2 to the power of -53, so the
    // result starts at 0 and stays below 1. weighted and chance rely on 1 not being reached.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double probability) { return unit() < probability; }
    // An amount in cents between low and high.
    double money(double low, double high) { return std::round((low + unit() * (high - low)) * 100.0) / 100.0; }
    // The list must hold at least one item, since an empty one would still be read at index 0. The
    // result is a reference into the list, so it lives no longer than the list does.
    template <class T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(below(static_cast<int>(items.size())))];
    }
    // An index drawn with the given weights.
    int weighted(const std::vector<double>& weights)
    {
        double sum = 0;
        for (double w : weights)
            sum += w;
        // With the weights 6, 3 and 1 the sum is 10; a draw of 7 leaves 1 after the first weight
        // and -2 after the second, so index 1 is returned. The weights need not add up to 1, and
        // an entry of weight 0 cannot bring the draw below zero.
        double draw = unit() * sum;
        for (size_t i = 0; i < weights.size(); ++i) {
            draw -= weights[i];
            if (draw < 0)
                return static_cast<int>(i);
        }
        // Reached when rounding leaves the draw at zero or just above it after the last weight,
        // and also when all weights are 0. An empty list would give -1.
        return static_cast<int>(weights.size()) - 1;
    }

private:
    quint64 m_state;
};

// Amounts are doubles, so sums and products pick up tiny binary remainders; rounding after each
// step keeps later comparisons with 0 from seeing a fraction of a cent. 12.3456 becomes 12.35.
double cents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

TDateTime serial(const QDate& date)
{
    return toDateTimeSerial(date);
}

QString usDate(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString money(double value)
{
    return QStringLiteral("$") + QString::number(value, 'f', 2);
}

// Cuts first and trims afterwards, so a cut that lands behind a space leaves no blank at the end.
// The length counts UTF-16 units, the way QString does.
QString fit(const QString& text, int length)
{
    return text.left(length).trimmed();
}

// --- Texts ---

const std::vector<QString> kDoctorFirstNames = {
    QStringLiteral("James"), QStringLiteral("Maria"),    QStringLiteral("Robert"),  QStringLiteral("Linda"),
    QStringLiteral("David"), QStringLiteral("Patricia"), QStringLiteral("Renée"),   QStringLiteral("José"),
    QStringLiteral("Björn"), QStringLiteral("Aisha"),    QStringLiteral("Wei"),     QStringLiteral("François"),
    QStringLiteral("Priya"), QStringLiteral("Kenji"),    QStringLiteral("Siobhán"), QStringLiteral("Thomas"),
    QStringLiteral("Elena"), QStringLiteral("Samuel"),   QStringLiteral("Ingrid"),  QStringLiteral("Omar"),
    QStringLiteral("Grace"), QStringLiteral("Daniel"),   QStringLiteral("Chloé"),   QStringLiteral("Héctor"),
};
const std::vector<QString> kDoctorLastNames = {
    QStringLiteral("Okafor"),   QStringLiteral("Lindqvist"),  QStringLiteral("Patel"),      QStringLiteral("O'Connor"),
    QStringLiteral("Nguyen"),   QStringLiteral("Müller"),     QStringLiteral("Ramírez"),    QStringLiteral("Lefèvre"),
    QStringLiteral("Kowalski"), QStringLiteral("Chen"),       QStringLiteral("Goldberg"),   QStringLiteral("Haddad"),
    QStringLiteral("Åkesson"),  QStringLiteral("Fitzgerald"), QStringLiteral("Moreau"),     QStringLiteral("Yamamoto"),
    QStringLiteral("Schröder"), QStringLiteral("Alvarez"),    QStringLiteral("McAllister"), QStringLiteral("Brooks"),
    QStringLiteral("Dubois"),   QStringLiteral("Novak"),      QStringLiteral("Ibáñez"),     QStringLiteral("Whitfield"),
    QStringLiteral("Castillo"), QStringLiteral("Sørensen"),   QStringLiteral("Abernathy"),  QStringLiteral("Kim"),
};
// Besides naming companies, the size of this list is the step at which writeProviders starts to
// append numbers: the first 12 providers of a kind go without one, the next 12 get #2.
const std::vector<QString> kPlaces = {
    QStringLiteral("Riverside"),    QStringLiteral("Lakeshore"),   QStringLiteral("Maple Grove"),
    QStringLiteral("Huron Valley"), QStringLiteral("Westgate"),    QStringLiteral("St. Mary's"),
    QStringLiteral("Briarwood"),    QStringLiteral("Cedar Ridge"), QStringLiteral("Northfield"),
    QStringLiteral("Ypsilanti"),    QStringLiteral("Arbor Hills"), QStringLiteral("Pinecrest"),
};
struct Town {
    const char* city;
    const char* state;
    const char* zip;
    const char* area;
};
// The first town is the family's home in writeFamily. The weights with which writeProviders draws
// a town are a separate list of eight numbers matched by position, so a town added or moved here
// needs the same change there.
const std::array<Town, 8> kTowns = {{
    {"Ann Arbor", "MI", "48104", "734"},
    {"Ypsilanti", "MI", "48197", "734"},
    {"Saline", "MI", "48176", "734"},
    {"Dexter", "MI", "48130", "734"},
    {"Canton", "MI", "48187", "734"},
    {"Detroit", "MI", "48201", "313"},
    {"Toledo", "OH", "43604", "419"},
    {"Brighton", "MI", "48116", "810"},
}};
const std::vector<QString> kStreets = {
    QStringLiteral("Main Street"),    QStringLiteral("Washtenaw Avenue"),  QStringLiteral("Packard Road"),
    QStringLiteral("Plymouth Road"),  QStringLiteral("Huron Parkway"),     QStringLiteral("Liberty Street"),
    QStringLiteral("Jackson Avenue"), QStringLiteral("Stadium Boulevard"), QStringLiteral("Michigan Avenue"),
    QStringLiteral("Geddes Road"),
};

struct ServiceLine {
    const char* description;
    double low;
    double high;
};

// What a visit of a benefit class is about, and what its bill charges.
struct ClassTexts {
    std::vector<QString> reasons;
    // The first entry opens each bill of the class and the other lines are drawn from the whole
    // list, so the list may not be empty and the main service has to stand first.
    std::vector<ServiceLine> services;
};

// Built on the first call and shared afterwards. writeVisitsAndMoney reads it with at(), which
// throws for a class without an entry, so a new benefit class that a provider can offer needs its
// texts here, or the whole book is rolled back.
const std::map<int, ClassTexts>& classTexts()
{
    static const std::map<int, ClassTexts> texts = {
        {bcGeneral,
         {{QStringLiteral("Sore throat and fever"), QStringLiteral("Persistent cough"), QStringLiteral("Ear infection"),
           QStringLiteral("Follow-up on blood pressure"), QStringLiteral("Sinus infection"),
           QStringLiteral("Rash on forearm")},
          {{"Office visit, established patient", 95, 185},
           {"Rapid strep test", 25, 45},
           {"Influenza vaccine", 30, 55},
           {"Urinalysis", 15, 40},
           {"Nebulizer treatment", 40, 90}}}},
        {bcPreventive,
         {{QStringLiteral("Annual physical"), QStringLiteral("Well-child check-up"),
           QStringLiteral("School sports physical"), QStringLiteral("Routine immunizations")},
          {{"Preventive visit", 150, 280},
           {"Immunization administration", 25, 60},
           {"Vision screening", 15, 35},
           {"Lipid panel", 30, 80}}}},
        {bcSpecialist,
         {{QStringLiteral("Dermatology consultation"), QStringLiteral("Allergy testing"),
           QStringLiteral("Cardiology follow-up"), QStringLiteral("Orthopedic evaluation of the knee"),
           QStringLiteral("ENT consultation")},
          {{"Specialist consultation", 180, 420},
           {"Allergy skin test panel", 150, 380},
           {"Electrocardiogram", 60, 160},
           {"Joint injection", 120, 300},
           {"Biopsy, skin", 140, 320}}}},
        {bcHospital,
         {{QStringLiteral("Admitted for pneumonia"), QStringLiteral("Overnight observation"),
           QStringLiteral("Appendectomy")},
          {{"Semi-private room, per day", 1800, 3200},
           {"Pharmacy charges", 200, 900},
           {"Operating room services", 2500, 7800},
           {"Anesthesia", 700, 1900},
           {"Laboratory services", 150, 600}}}},
        {bcOutpatientSurgery,
         {{QStringLiteral("Removal of a cyst"), QStringLiteral("Colonoscopy"),
           QStringLiteral("Arthroscopy of the knee")},
          {{"Outpatient surgery facility fee", 900, 2600}, {"Surgeon's fee", 600, 2200}, {"Anesthesia", 400, 1200}}}},
        {bcEmergency,
         {{QStringLiteral("Broken wrist after a fall"), QStringLiteral("Chest pain"),
           QStringLiteral("Deep cut on the hand"), QStringLiteral("High fever in the night")},
          {{"Emergency room visit, level 4", 650, 1400},
           {"X-ray, two views", 120, 320},
           {"Laceration repair", 250, 650},
           {"Splint application", 90, 240}}}},
        {bcUrgentCare,
         {{QStringLiteral("Sprained ankle"), QStringLiteral("Minor burn"), QStringLiteral("Pink eye")},
          {{"Urgent care visit", 120, 240}, {"X-ray, ankle", 90, 200}, {"Wound dressing", 30, 80}}}},
        {bcLabXRay,
         {{QStringLiteral("Blood work ordered by the doctor"), QStringLiteral("Chest X-ray"),
           QStringLiteral("MRI of the lower back"), QStringLiteral("Thyroid panel")},
          {{"Comprehensive metabolic panel", 40, 120},
           {"Complete blood count", 25, 70},
           {"Chest X-ray", 90, 260},
           {"MRI, lumbar spine", 900, 2400},
           {"Thyroid stimulating hormone", 35, 95}}}},
        {bcDrugs,
         {{QStringLiteral("Prescription refill"), QStringLiteral("New prescription"), QStringLiteral("Antibiotics")},
          {{"Amoxicillin 500 mg, 30 capsules", 12, 38},
           {"Lisinopril 10 mg, 90 tablets", 15, 45},
           {"Albuterol inhaler", 45, 85},
           {"Fluticasone nasal spray", 25, 60},
           {"Cetirizine 10 mg, 30 tablets", 8, 22}}}},
        {bcMentalHealth,
         {{QStringLiteral("Counseling session"), QStringLiteral("Psychiatric evaluation")},
          {{"Psychotherapy, 45 minutes", 120, 190}, {"Psychiatric diagnostic evaluation", 220, 380}}}},
        {bcPhysicalTherapy,
         {{QStringLiteral("Physical therapy for the knee"), QStringLiteral("Rehabilitation after surgery"),
           QStringLiteral("Therapy for lower back pain")},
          {{"Therapeutic exercise, 15 minutes", 45, 85},
           {"Manual therapy, 15 minutes", 45, 90},
           {"Physical therapy evaluation", 120, 220},
           {"Ultrasound therapy", 30, 60}}}},
        {bcChiropractic,
         {{QStringLiteral("Chiropractic adjustment"), QStringLiteral("Neck pain")},
          {{"Spinal manipulation, 1-2 regions", 45, 80}, {"Hot/cold pack therapy", 15, 30}}}},
        {bcMaternity,
         {{QStringLiteral("Prenatal check-up"), QStringLiteral("Ultrasound, second trimester"),
           QStringLiteral("Delivery")},
          {{"Prenatal visit", 150, 260},
           {"Obstetric ultrasound", 220, 480},
           {"Glucose tolerance test", 40, 110},
           {"Vaginal delivery, global care", 3800, 7200}}}},
        {bcDental,
         {{QStringLiteral("Dental cleaning"), QStringLiteral("Cavity filling"), QStringLiteral("Toothache"),
           QStringLiteral("Orthodontic adjustment")},
          {{"Periodic oral evaluation", 45, 90},
           {"Prophylaxis, adult", 80, 140},
           {"Bitewing X-rays", 50, 95},
           {"Composite filling, one surface", 140, 260},
           {"Fluoride varnish", 25, 50}}}},
        {bcVision,
         {{QStringLiteral("Eye examination"), QStringLiteral("New glasses"), QStringLiteral("Contact lens fitting")},
          {{"Comprehensive eye exam", 110, 210},
           {"Eyeglass lenses, pair", 90, 280},
           {"Frames", 80, 260},
           {"Contact lens fitting", 60, 140}}}},
        {bcEquipment,
         {{QStringLiteral("Crutches after the ankle injury"), QStringLiteral("Blood pressure monitor"),
           QStringLiteral("Knee brace")},
          {{"Crutches, pair", 35, 90}, {"Knee brace", 60, 220}, {"Blood pressure monitor", 45, 120}}}},
        {bcAmbulance,
         {{QStringLiteral("Ambulance to the emergency room")},
          {{"Ambulance, basic life support", 600, 1400}, {"Mileage, per trip", 80, 260}}}},
    };
    return texts;
}

// --- The household ---

struct Member {
    // The names and the employer or school may hold accented letters and are read as UTF-8; the
    // other texts of this struct are read as Latin-1 and therefore have to stay plain ASCII.
    const char* firstName;
    const char* middleInitial;
    const char* lastName;
    int salutation;  // 0: none
    int relationship;
    int relationshipDetail;  // 0: none
    int gender;
    // Subtracted from the year of the book's last day to get the birth year; the day within that
    // year is drawn. With 8 and a last day of 30 June 2026 the birth falls in 2018, so the person
    // is 7 or 8 on that day.
    int ageAtLastDay;
    int marital;
    int employment;
    const char* employerOrSchool;
    const char* ssn;
    double visitWeight;
};

// Positions matter here: policyPlans names its insured members by index 0 and 1, the prenatal
// visits of planVisits belong to index 1, and the last entry must be the youngest because its
// birthdate decides whether those visits are planned at all.
const std::array<Member, 5> kFamily = {{
    {"Michael", "J", "Brennan", 1, 1, 0, 1, 48, 2, 1, "Harrow & Finch Engineering", "900-12-4471", 1.0},
    {"Sofía", "M", "Núñez-Brennan", 2, 2, 2, 2, 45, 2, 2, "Café Lumière", "900-34-8812", 1.3},
    {"Zoë", "A", "Brennan", 4, 3, 4, 2, 17, 1, 3, "Pioneer High School", "900-56-2290", 1.1},
    {"Mateo", "", "Brennan", 0, 3, 3, 1, 13, 1, 3, "Tappan Middle School", "900-78-1034", 1.1},
    {"Amélie", "", "Brennan", 0, 3, 4, 2, 8, 1, 3, "Burns Park Elementary", "900-90-5567", 1.2},
}};

struct PersonRow {
    int id;
    QString firstName;
    QDate birthdate;
    double weight;
};

// The texts are read as Latin-1, so they have to be plain ASCII. The amounts are those of the
// first plan year; writePolicies and writeVisitsAndMoney raise the deductible by 4 percent of this
// base for every further year.
struct PolicyPlan {
    const char* description;
    const char* carrier;
    int type;
    int primaryMember;
    const char* groupNumber;
    const char* idNumber;
    const char* claimNumberPrefix;
    double deductible;  // individual, per plan year
    double coinsurance;  // percent the patient pays
    double maxOutOfPocket;
    std::vector<int> classes;
};

// The position in this array is the policy index used by policyIndexOf, m_policies and m_periods,
// so entries cannot be swapped freely. The type decides as well: type 1 gets the larger limits, an
// encounter fee and a carryover period in writePolicies.
const std::array<PolicyPlan, 3>& policyPlans()
{
    static const std::array<PolicyPlan, 3> plans = {{
        {"Lakeshore Health PPO",
         "Lakeshore Mutual Health Insurance Co.",
         1,
         0,
         "G-48213",
         "LMH5550192837",
         "LM",
         1500,
         20,
         6000,
         {bcGeneral, bcPreventive, bcSpecialist, bcHospital, bcOutpatientSurgery, bcEmergency, bcUrgentCare, bcLabXRay,
          bcDrugs, bcMentalHealth, bcPhysicalTherapy, bcChiropractic, bcMaternity, bcEquipment, bcAmbulance}},
        {"Brightsmile Dental Plus",
         "Brightsmile Dental Insurance, Inc.",
         2,
         0,
         "D-7730",
         "BSD00481273",
         "BS",
         50,
         20,
         1500,
         {bcDental}},
        {"ClearView Vision Care",
         "ClearView Vision Benefits",
         3,
         1,
         "V-1102",
         "CVV8830021",
         "CV",
         0,
         0,
         400,
         {bcVision}},
    }};
    return plans;
}

// Which policy covers a benefit class: dental and vision have their own.
int policyIndexOf(int benefitClass)
{
    if (benefitClass == bcDental)
        return 1;
    if (benefitClass == bcVision)
        return 2;
    return 0;
}

struct ProviderKind {
    int type;
    int count;  // providers of the kind at scale 1
    double visitWeight;  // how often the household goes to one of them
    // A class listed twice is drawn twice as often: general, general, preventive gives two general
    // visits for each preventive one on average. The first entry is also the provider's own class,
    // which its record and its accounts carry.
    std::vector<int> classes;
    const char* suffix;  // company name
};

// The counts add up to 150 providers at scale 1. The visit weights add up to 70.7, so family
// doctors with 20 get about 28 percent of the everyday visits; visits that come from cases or the
// pregnancy do not use these weights.
const std::vector<ProviderKind>& providerKinds()
{
    static const std::vector<ProviderKind> kinds = {
        {ptFamilyDoctor, 12, 20, {bcGeneral, bcGeneral, bcPreventive}, "Family Medicine"},
        {ptSpecialist, 38, 10, {bcSpecialist}, "Specialty Associates"},
        {ptHospital, 8, 1.6, {bcHospital, bcOutpatientSurgery, bcEmergency, bcEmergency}, "Hospital"},
        {ptClinic, 15, 5, {bcUrgentCare, bcUrgentCare, bcOutpatientSurgery}, "Urgent Care Clinic"},
        {ptLaboratory, 12, 11, {bcLabXRay}, "Diagnostic Laboratory"},
        {ptPharmacy, 10, 4, {bcDrugs}, "Pharmacy"},
        {ptDentist, 10, 9, {bcDental}, "Dental Care"},
        {ptEyeDoctor, 8, 3, {bcVision}, "Eye Care"},
        {ptTherapist, 15, 3.5, {bcPhysicalTherapy, bcPhysicalTherapy, bcMentalHealth}, "Therapy Center"},
        {ptChiropractor, 5, 1.5, {bcChiropractic}, "Chiropractic"},
        {ptAmbulance, 5, 0.3, {bcAmbulance}, "Ambulance Service"},
        {ptEquipment, 5, 0.8, {bcEquipment}, "Medical Supply"},
        {ptOther, 7, 1.0, {bcSpecialist, bcMaternity}, "Women's Health Center"},
    };
    return kinds;
}

struct ProviderRow {
    int id;
    int type;
    int kind;
    QString name;
    int network;
    int claimSubmissionBy;  // 1 the provider claims, 2 the patient pays and claims
    std::vector<int> classes;
};

struct PeriodRow {
    int id;
    QDate start;
    QDate end;
};

// Planned by planVisits with id -1 and completed by writeCases, which puts the stored key in.
// Visits refer to a case by its position, so they can be planned before that key exists.
struct CaseRow {
    int id;
    int person;  // index into the family
    QDate start;
    QDate end;
    bool employment;
    bool autoAccident;
    bool otherAccident;
    bool pregnancy;
    int benefitClass;
    QString brief;
};

struct VisitPlan {
    QDate date;
    int person;  // index into the family
    int provider;  // index into the providers
    int benefitClass;
    int caseIndex;  // -1: none
};

struct BillRow {
    int id;
    int visit;
    int account;
    int provider;
    int person;
    int policy;
    QDate statement;
    QDate received;
    double total;
    int status;
    int eob = -1;
};

struct PaymentRow {
    int id;
    int bill;
    int visit;
    int account;
    QDate paid;
    double amount;
};

struct EobRow {
    int id;
    int bill;
    int visit;
    int policy;
    QDate received;
    double notCovered;
    QString provider;
};

// Keeps the rows written per table and turns a failed store into an exception.
class Writer {
public:
    // Keeps a reference to the options and a plain pointer to the controller, so both have to
    // outlive the writer. BookBuilder does the same, which holds because writeHouseholdBook keeps
    // all of them for the whole run.
    Writer(const BookOptions& options, TDataController* dc) : m_options(options), m_dc(dc) {}

    // Stores one row and hands back its key, read from the schema after the store because with
    // keysFromStore it is not known earlier. A failed store throws, which ends the build and makes
    // writeHouseholdBook roll everything back.
    template <class S>
    int store(S& schema)
    {
        if (!m_options.keysFromStore)
            schema.setIdentifier(nextKey(schema.getTableName()));
        if (!schema.store())
            throw std::runtime_error(
                ("a row of " + schema.getTableName() + QStringLiteral(" could not be stored")).toStdString());
        count(schema.getTableName());
        return schema.getIdentifier();
    }

    // An update of a row that store wrote before (it is not counted again).
    template <class S>
    void update(S& schema)
    {
        if (!schema.store())
            throw std::runtime_error(
                ("a row of " + schema.getTableName() + QStringLiteral(" could not be updated")).toStdString());
    }

    void count(const QString& table)
    {
        auto found = m_index.find(table);
        if (found == m_index.end()) {
            // The index is taken before the append, so it is the position the new entry is about
            // to get. m_counts keeps the tables in the order in which their first rows came, and
            // m_index finds them by name.
            found = m_index.emplace(table, m_counts.size()).first;
            m_counts.append({table, 0});
        }
        ++m_counts[static_cast<qsizetype>(found->second)].rows;
    }

    void tableDone(const QString& table)
    {
        if (m_options.progress)
            m_options.progress(table, rows(table));
    }

    int rows(const QString& table) const
    {
        const auto found = m_index.find(table);
        return found == m_index.end() ? 0 : m_counts[static_cast<qsizetype>(found->second)].rows;
    }

    const QList<BookTableCount>& counts() const { return m_counts; }

private:
    // The table's highest Identifier + 1, read at its first row, then counted on.
    int nextKey(const QString& table)
    {
        // Only the first row of a table costs a query; the later keys come from memory. That holds
        // as long as nothing else inserts into the table while the book is being written.
        auto found = m_nextKeys.find(table);
        if (found == m_nextKeys.end())
            found =
                m_nextKeys.emplace(table, TLiteQuery::autoNumberDC(m_dc, table, QStringLiteral("Identifier"))).first;
        return found->second++;
    }

    const BookOptions& m_options;
    TDataController* m_dc;
    std::map<QString, int> m_nextKeys;
    QList<BookTableCount> m_counts;
    std::map<QString, size_t> m_index;
};

// --- The book ---

class BookBuilder {
public:
    // The book covers ten years ending on the last day: 30 June 2026 gives 1 July 2016 as the
    // first one. Without a valid last day today's date is used, and the same seed then gives other
    // dates on another day.
    BookBuilder(TDataController* dc, const BookOptions& options)
        : m_dc(dc),
          m_options(options),
          m_random(options.seed),
          m_writer(options, dc),
          m_scale(std::max(1, options.scale)),
          m_lastDay(options.lastDay.isValid() ? options.lastDay : TClock::today()),
          m_firstDay(m_lastDay.addYears(-10).addDays(1))
    {
    }

    // The order follows the references. Policies need the insured person's id, the visit plan
    // needs birthdates and providers, and cases are planned together with their visits. Accounts
    // exist only for pairs that meet in the plan, the bills need accounts and case ids, and the
    // letters quote bills, EOBs and payments.
    void build()
    {
        writeFamily();
        writePolicies();
        writeProviders();
        planVisits();
        writeCases();
        writeAccounts();
        writeVisitsAndMoney();
        writeCorrespondence();
    }

    const QList<BookTableCount>& counts() const { return m_writer.counts(); }

private:
    // --- Family, policies, benefits ---

    void writeFamily()
    {
        TPersonSchema person(m_dc);
        const Town& home = kTowns[0];
        for (const Member& member : kFamily) {
            // One schema object serves all rows of the table, here and in the other steps. The
            // reset in front of each row matters because some setters run only under a condition,
            // and a value of the previous row could otherwise stay.
            person.reset();
            const QString first = QString::fromUtf8(member.firstName);
            const QString last = QString::fromUtf8(member.lastName);
            const QDate birth = QDate(m_lastDay.year() - member.ageAtLastDay, 1, 1).addDays(m_random.below(365));
            person.setDescription(first + QLatin1Char(' ') + last);
            if (member.salutation)
                person.setSalutation(member.salutation);
            person.setLastName(last);
            person.setFirstName(first);
            person.setMI(QString::fromLatin1(member.middleInitial));
            person.setRelationshipToInsured(member.relationship);
            if (member.relationshipDetail)
                person.setRelationshipDetailID(member.relationshipDetail);
            person.setGender(member.gender);
            person.setBirthdate(serial(birth));
            person.setEmployerOrSchoolName(QString::fromUtf8(member.employerOrSchool));
            person.setMaritalStatus(member.marital);
            person.setEmploymentStatus(member.employment);
            person.setIsHandicapped(false);
            person.setSSN(QString::fromLatin1(member.ssn));
            person.setAddress(QStringLiteral("1427 Maplewood Drive"));
            person.setCity(QString::fromLatin1(home.city));
            person.setState(QString::fromLatin1(home.state));
            person.setPostalCode(QString::fromLatin1(home.zip));
            person.setHomePhone(QStringLiteral("(734) 555-0148"));
            if (member.employment == 1 || member.employment == 2)
                person.setWorkPhone(QStringLiteral("(734) 555-%1").arg(m_random.between(1000, 9999)));
            m_people.push_back({m_writer.store(person), first, birth, member.visitWeight});
        }
        m_writer.tableDone(person.getTableName());
    }

    // Writes five tables whose rows build on one another: the policies, who is covered by them,
    // ten plan years for each, the contacts, and last the benefit categories, which need the ids
    // of both a plan year and a contact.
    void writePolicies()
    {
        TPolicySchema policy(m_dc);
        TPersonPolicyMatrixSchema matrix(m_dc);
        TBenefitsPeriodSchema period(m_dc);
        TBenefitContactSchema contact(m_dc);
        TBenefitsPeriodDetailsSchema details(m_dc);
        const auto& plans = policyPlans();
        for (const PolicyPlan& plan : plans) {
            policy.reset();
            const QString name = QString::fromLatin1(plan.description);
            policy.setDescription(name);
            policy.setPrimaryInsuredID(m_people[static_cast<size_t>(plan.primaryMember)].id);
            policy.setTypeID(plan.type);
            policy.setCarrier(QString::fromLatin1(plan.carrier));
            policy.setPolicyStartDate(serial(m_firstDay));
            policy.setGroupNumber(QString::fromLatin1(plan.groupNumber));
            policy.setGroupName(QString::fromUtf8(kFamily[static_cast<size_t>(plan.primaryMember)].employerOrSchool));
            policy.setIDNumber(QString::fromLatin1(plan.idNumber));
            policy.setSSN(QString::fromLatin1(kFamily[static_cast<size_t>(plan.primaryMember)].ssn));
            policy.setAddress1(QStringLiteral("PO Box %1").arg(m_random.between(1000, 99999)));
            policy.setCity(QStringLiteral("Grand Rapids"));
            policy.setState(QStringLiteral("MI"));
            policy.setPostalCode(QStringLiteral("49501"));
            policy.setEMailAddress(
                QStringLiteral("members@%1.example.com").arg(QString::fromLatin1(plan.claimNumberPrefix).toLower()));
            policy.setTelephone(QStringLiteral("(800) 555-%1").arg(m_random.between(1000, 9999)));
            policy.setFraudTelephone(QStringLiteral("(800) 555-%1").arg(m_random.between(1000, 9999)));
            policy.setIsCurrent(true);
            policy.setLifetimeLimit(plan.type == 1 ? 2000000.0 : 50000.0);
            policy.setAnnualLimit(plan.type == 1 ? 250000.0 : 2500.0);
            policy.setAppealAddressee(QStringLiteral("Appeals and Grievances Unit"));
            policy.setAppealAddress1(QStringLiteral("PO Box %1").arg(m_random.between(1000, 99999)));
            policy.setAppealCity(QStringLiteral("Lansing"));
            policy.setAppealState(QStringLiteral("MI"));
            policy.setAppealPostalCode(QStringLiteral("48909"));
            policy.setClaimAddressee(QStringLiteral("Claims Department"));
            policy.setClaimAddress1(QStringLiteral("PO Box %1").arg(m_random.between(1000, 99999)));
            policy.setClaimCity(QStringLiteral("Lansing"));
            policy.setClaimState(QStringLiteral("MI"));
            policy.setClaimPostalCode(QStringLiteral("48909"));
            m_policies.push_back(m_writer.store(policy));
        }
        m_writer.tableDone(policy.getTableName());

        for (size_t p = 0; p < plans.size(); ++p) {
            for (const PersonRow& person : m_people) {
                matrix.reset();
                matrix.setPersonID(person.id);
                matrix.setPolicyID(m_policies[p]);
                // Cover starts with the book or with the birth, whichever is later. In a book from
                // 1 July 2016 to 30 June 2026 only the youngest member, born in 2018, starts on
                // the birthdate.
                matrix.setFirstDate(serial(std::max(m_firstDay, person.birthdate)));
                m_writer.store(matrix);
            }
        }
        m_writer.tableDone(matrix.getTableName());

        m_periods.resize(plans.size());
        for (size_t p = 0; p < plans.size(); ++p) {
            const PolicyPlan& plan = plans[p];
            for (int year = 0; year < 10; ++year) {
                // A plan year ends one day before the next one starts, so the ten years join
                // without a gap: 1 July 2016 to 30 June 2017 is the first, and the tenth ends on
                // 30 June 2026. periodIndex computes the same bounds from m_firstDay.
                const QDate start = m_firstDay.addYears(year);
                const QDate end = m_firstDay.addYears(year + 1).addDays(-1);
                // Amounts rise by 4 percent of the first year's value, not compounded: the tenth
                // year has the factor 1.36, and a deductible of 1500 becomes 2040. The categories
                // below and the deductible tracking in writeVisitsAndMoney repeat this formula and
                // have to stay equal to it.
                const double growth = 1.0 + 0.04 * year;
                period.reset();
                period.setDescription(QStringLiteral("%1 plan year %2 - %3")
                                          .arg(QString::fromLatin1(plan.description), usDate(start), usDate(end)));
                period.setPolicyID(m_policies[p]);
                period.setStartDate(serial(start));
                period.setEndDate(serial(end));
                period.setIsCurrent(year == 9);
                period.setDefaultDeductible(cents(plan.deductible * growth));
                period.setDefaultCopayRate(plan.coinsurance);
                period.setDefaultCopayLimit(cents(plan.maxOutOfPocket * 0.8 * growth));
                period.setDefaultMaxOutOfPocket(cents(plan.maxOutOfPocket * growth));
                period.setDefaultEncounterFee(plan.type == 1 ? 25.0 : 0.0);
                period.setDefaultCarryoverPeriod(plan.type == 1 ? 3 : 0);
                period.setAnnualLimit(plan.type == 1 ? 250000.0 : 2500.0);
                m_periods[p].push_back({m_writer.store(period), start, end});
            }
        }
        m_writer.tableDone(period.getTableName());

        // Whom to call about which benefits.
        struct ContactPlan {
            size_t policy;
            int benefitClass;
            const char* description;
        };
        const std::array<ContactPlan, 5> contacts = {{
            {0, bcGeneral, "Member Services"},
            {0, bcMentalHealth, "Behavioral Health Line"},
            {0, bcDrugs, "Prescription Benefits (Pharmacy Help Desk)"},
            {1, bcDental, "Dental Member Services"},
            {2, bcVision, "Vision Member Services"},
        }};
        // contactOf finds the contact made for exactly this policy and class; firstContact is the
        // fallback, the first one listed for the policy. Hospital benefits of the health policy
        // therefore point to Member Services. A policy without a contact would leave -1 in its
        // categories.
        std::map<std::pair<size_t, int>, int> contactOf;
        std::vector<int> firstContact(plans.size(), -1);
        for (const ContactPlan& c : contacts) {
            contact.reset();
            contact.setDescription(QString::fromLatin1(c.description));
            contact.setBenefitClassID(c.benefitClass);
            contact.setPolicyID(m_policies[c.policy]);
            contact.setAddress1(QStringLiteral("PO Box %1").arg(m_random.between(1000, 99999)));
            contact.setCity(QStringLiteral("Grand Rapids"));
            contact.setState(QStringLiteral("MI"));
            contact.setPostalCode(QStringLiteral("49501"));
            contact.setEMailAddress(QStringLiteral("help@%1.example.com")
                                        .arg(QString::fromLatin1(plans[c.policy].claimNumberPrefix).toLower()));
            contact.setTelephone(QStringLiteral("(800) 555-%1").arg(m_random.between(1000, 9999)));
            contact.setEmergencyTelephone(QStringLiteral("(800) 555-%1 (24 hours)").arg(m_random.between(1000, 9999)));
            const int id = m_writer.store(contact);
            contactOf[{c.policy, c.benefitClass}] = id;
            if (firstContact[c.policy] < 0)
                firstContact[c.policy] = id;
        }
        m_writer.tableDone(contact.getTableName());

        // One benefit category per benefit class and network class of every period.
        for (size_t p = 0; p < plans.size(); ++p) {
            const PolicyPlan& plan = plans[p];
            for (size_t y = 0; y < m_periods[p].size(); ++y) {
                const double growth = 1.0 + 0.04 * static_cast<double>(y);
                for (int benefitClass : plan.classes) {
                    for (int network : {ncIn, ncOut}) {
                        const bool out = network == ncOut;
                        details.reset();
                        details.setBenefitsPeriodID(m_periods[p][y].id);
                        details.setBenefitClassID(benefitClass);
                        details.setNetworkClassID(network);
                        const auto found = contactOf.find({p, benefitClass});
                        details.setBenefitContactID(found != contactOf.end() ? found->second : firstContact[p]);
                        details.setDeductible(cents(plan.deductible * growth * (out ? 2.0 : 1.0)));
                        // Preventive care costs the patient no percentage in either network, and
                        // writeVisitsAndMoney accordingly skips deductible and coinsurance for it.
                        // The doubling from 20 to 40 percent outside the network is repeated there
                        // too.
                        details.setCopayRate(benefitClass == bcPreventive ? 0.0 : plan.coinsurance * (out ? 2.0 : 1.0));
                        details.setCopayLimit(cents(plan.maxOutOfPocket * 0.8 * growth * (out ? 2.0 : 1.0)));
                        details.setMaxOutOfPocket(cents(plan.maxOutOfPocket * growth * (out ? 2.0 : 1.0)));
                        // The same 150 and 250 dollars are charged on the first line of an
                        // emergency or hospital bill in writeVisitsAndMoney; both places have to
                        // change together.
                        details.setEncounterFee(benefitClass == bcEmergency      ? 150.0
                                                    : benefitClass == bcHospital ? 250.0
                                                                                 : 0.0);
                        details.setSeparateDeductible(benefitClass == bcDrugs || benefitClass == bcMentalHealth);
                        details.setSeparateCopayment(benefitClass == bcDrugs);
                        details.setSeparateMaxOutOfPocket(out);
                        details.setCarryoverDeductiblePeriod(plan.type == 1 ? 3 : 0);
                        if (benefitClass == bcChiropractic || benefitClass == bcPhysicalTherapy) {
                            details.setSeparateAnnualLimit(benefitClass == bcChiropractic ? 1500.0 : 3000.0);
                            details.setAnnualVisitLimit(benefitClass == bcChiropractic ? 12 : 30);
                        }
                        m_writer.store(details);
                    }
                }
            }
        }
        m_writer.tableDone(details.getTableName());
    }

    // --- Providers ---

    void writeProviders()
    {
        THealthcareProviderSchema provider(m_dc);
        const auto& kinds = providerKinds();
        for (size_t k = 0; k < kinds.size(); ++k) {
            const ProviderKind& kind = kinds[k];
            for (int n = 0; n < kind.count * m_scale; ++n) {
                const Town& town = kTowns[static_cast<size_t>(m_random.weighted({8, 3, 2, 2, 2, 1.5, 1, 1}))];
                const QString first = m_random.pick(kDoctorFirstNames);
                const QString last = m_random.pick(kDoctorLastNames);
                const QString place = m_random.pick(kPlaces);
                const bool personal = kind.type == ptFamilyDoctor || kind.type == ptSpecialist ||
                    kind.type == ptDentist || kind.type == ptEyeDoctor || kind.type == ptChiropractor ||
                    kind.type == ptTherapist;
                QString company;
                if (kind.type == ptFamilyDoctor || kind.type == ptDentist || kind.type == ptChiropractor)
                    company = last + QLatin1Char(' ') + QString::fromLatin1(kind.suffix);
                else
                    company = place + QLatin1Char(' ') + QString::fromLatin1(kind.suffix);
                // n counts within the kind: 0 to 11 stay without a number, 12 to 23 get #2, and 24
                // to 35 get #3. This keeps the many companies of a large scale apart, though two
                // providers may still draw the same name within one group of twelve.
                if (n >= static_cast<int>(kPlaces.size()))
                    company += QStringLiteral(" #%1").arg(n / static_cast<int>(kPlaces.size()) + 1);
                const QString name = personal ? QStringLiteral("%1 (Dr. %2 %3)").arg(company, first, last) : company;
                const int network =
                    m_random.chance(kind.type == ptTherapist || kind.type == ptChiropractor ? 0.6 : 0.88) ? ncIn
                                                                                                          : ncOut;
                // Out-of-network therapists and chiropractors have the patient pay and claim.
                const int submission = network == ncOut &&
                        (kind.type == ptTherapist || kind.type == ptChiropractor || kind.type == ptSpecialist)
                    ? 2
                    : 1;
                provider.reset();
                provider.setDescription(fit(name, 72));
                provider.setHealthcareProviderTypeID(kind.type);
                provider.setBenefitClassID(kind.classes.front());
                provider.setNetworkClassID(network);
                provider.setCompanyName(fit(company, 50));
                provider.setAddress1(
                    QStringLiteral("%1 %2").arg(m_random.between(10, 4999)).arg(m_random.pick(kStreets)));
                if (m_random.chance(0.3))
                    provider.setAddress2(QStringLiteral("Suite %1").arg(m_random.between(100, 450)));
                provider.setCity(QString::fromLatin1(town.city));
                provider.setState(QString::fromLatin1(town.state));
                provider.setPostalCode(QString::fromLatin1(town.zip));
                provider.setTaxIDNumber(
                    QStringLiteral("%1-%2").arg(m_random.between(10, 99)).arg(m_random.between(1000000, 9999999)));
                provider.setIsSSN(false);
                if (personal) {
                    provider.setDoctorSalutation(5);
                    provider.setDoctorLastName(last);
                    provider.setDoctorFirstName(first);
                    // n starts again at 0 for each kind, so it is the running number
                    // m_providers.size() that makes the addresses differ. It is read before the
                    // push_back below and equals the position this provider will have.
                    provider.setDoctorEMailAddress(
                        QStringLiteral("office%1@provider%2.example.com").arg(n).arg(m_providers.size()));
                }
                provider.setDoctorTelephone(QStringLiteral("(%1) 555-%2")
                                                .arg(QString::fromLatin1(town.area))
                                                .arg(m_random.between(1000, 9999)));
                if (kind.type == ptHospital || kind.type == ptAmbulance)
                    provider.setEmergencyTelephone(
                        QStringLiteral("911 or (%1) 555-0100").arg(QString::fromLatin1(town.area)));
                // The list is a temporary and pick returns a reference into it; that works because
                // the temporary lives until the end of this statement. The reference must not be
                // stored for later.
                provider.setContactSalutation(m_random.pick(std::vector<int>{1, 2, 3}));
                provider.setContactLastName(m_random.pick(kDoctorLastNames));
                provider.setContactFirstName(m_random.pick(kDoctorFirstNames));
                provider.setContactEMailAddress(
                    QStringLiteral("billing@provider%1.example.com").arg(m_providers.size()));
                provider.setIsActive(m_random.chance(0.85));
                // With 2 the patient pays the full amount and the insurer sends no EOB;
                // writeVisitsAndMoney can then add a claim for reimbursement. The condition above
                // gives this to out-of-network specialists as well as to therapists and
                // chiropractors.
                provider.setClaimSubmissionBy(submission);
                const int id = m_writer.store(provider);
                // The name is cut to 40 characters here, less than the 50 of the stored company,
                // which leaves room in descriptions of 72: with a five-digit invoice number and a
                // date, that of a bill comes to 62 at most.
                m_providers.push_back(
                    {id, kind.type, static_cast<int>(k), fit(company, 40), network, submission, kind.classes});
            }
        }
        m_writer.tableDone(provider.getTableName());
        // Within a kind, the household goes to a few providers most of the time.
        for (size_t i = 0; i < m_providers.size(); ++i) {
            const ProviderRow& p = m_providers[i];
            m_byKind[static_cast<size_t>(p.kind)].push_back(static_cast<int>(i));
        }
        for (auto& [kind, members] : m_byKind) {
            std::vector<double> weights;
            // Rank follows the order of writing within the kind, so the first provider written is
            // the favorite: weight 1, then about 0.54 for the second and 0.13 for the tenth.
            for (size_t rank = 0; rank < members.size(); ++rank)
                weights.push_back(1.0 / std::pow(static_cast<double>(rank) + 1.0, 0.9));
            m_kindWeights[kind] = weights;
        }
    }

    // Expects a position in providerKinds, not a ProviderType, and returns a position in
    // m_providers, not an id. It can be used only after writeProviders has filled the two maps,
    // since operator[] would otherwise add empty lists.
    int pickProvider(int kind)
    {
        const std::vector<int>& members = m_byKind[static_cast<size_t>(kind)];
        return members[static_cast<size_t>(m_random.weighted(m_kindWeights[static_cast<size_t>(kind)]))];
    }

    int kindOf(int type) const
    {
        const auto& kinds = providerKinds();
        for (size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].type == type)
                return static_cast<int>(k);
        return 0;
    }

    // --- Visits ---

    QDate randomDay(const QDate& from, const QDate& to)
    {
        // Both ends can come out: from 1 to 3 May the span is 2, and below(3) adds 0, 1 or 2 days.
        // A reversed range gives its start and takes no draw.
        const qint64 span = from.daysTo(to);
        return span <= 0 ? from : from.addDays(m_random.below(static_cast<int>(span) + 1));
    }

    // The family member of a visit, among those born by then.
    int pickPerson(const QDate& date)
    {
        // An unborn member stays in the list with weight 0 instead of being left out, because the
        // index returned by weighted must still be a position in m_people.
        std::vector<double> weights;
        for (const PersonRow& person : m_people)
            weights.push_back(person.birthdate <= date ? person.weight : 0.0);
        return m_random.weighted(weights);
    }

    // Plans without writing anything: first the cases with their runs of visits, then the prenatal
    // care, then everyday visits until the target is reached, and finally the sort by date. Only
    // positions are stored, as neither cases nor visits have a key yet.
    void planVisits()
    {
        // The runs of the cases and the 13 prenatal visits count towards the target. At scale 1
        // they are at most 493, so the loop at the end brings the plan to exactly 6000 visits.
        const int target = 6000 * m_scale;
        // Cases first: each brings its run of visits.
        struct CaseKind {
            const char* brief;
            int benefitClass;
            int providerType;
            bool employment, autoAccident, other, pregnancy;
            int visits;
            int days;
        };
        const std::array<CaseKind, 8> caseKinds = {{
            {"Fractured wrist after a skateboard fall", bcEmergency, ptHospital, false, false, true, false, 1, 5},
            {"Lower back pain, physical therapy", bcPhysicalTherapy, ptTherapist, false, false, false, false, 8, 90},
            {"Whiplash after a rear-end collision", bcChiropractic, ptChiropractor, false, true, false, false, 8, 120},
            {"Knee injury at work", bcSpecialist, ptSpecialist, true, false, false, false, 5, 150},
            {"Asthma, diagnosis and control", bcSpecialist, ptSpecialist, false, false, false, false, 5, 200},
            {"Anxiety, counseling", bcMentalHealth, ptTherapist, false, false, false, false, 10, 180},
            {"Torn ACL, surgery and rehabilitation", bcPhysicalTherapy, ptTherapist, false, false, true, false, 12,
             160},
            {"Recurring migraines", bcSpecialist, ptSpecialist, false, false, false, false, 4, 120},
        }};
        for (int c = 0; c < 40 * m_scale; ++c) {
            const CaseKind& kind = caseKinds[static_cast<size_t>(m_random.below(static_cast<int>(caseKinds.size())))];
            const QDate start = randomDay(m_firstDay.addDays(30), m_lastDay.addDays(-20));
            const int person = pickPerson(start);
            // The work flag is set only when the person is more than 18 times 365 days old at the
            // start, 6570 days, so a child drawn for such a case goes without it. The end is the
            // planned one and may lie after the last day, which writeCases reads as still open.
            CaseRow row{-1,
                        person,
                        start,
                        start.addDays(kind.days),
                        kind.employment && m_people[static_cast<size_t>(person)].birthdate.daysTo(start) > 18 * 365,
                        kind.autoAccident,
                        kind.other,
                        kind.pregnancy,
                        kind.benefitClass,
                        QString::fromLatin1(kind.brief)};
            m_cases.push_back(row);
            const int kindIndex = kindOf(kind.providerType);
            // One provider is drawn for the whole case, so all its visits meet the same one and
            // share one account.
            const int provider = pickProvider(kindIndex);
            for (int v = 0; v < kind.visits; ++v) {
                // Multiplies before dividing, so the visits spread evenly despite whole days: 8
                // visits in 90 days fall on days 0, 11, 22, 33, 45, 56, 67 and 78. The last day of
                // the case itself is not reached.
                const QDate date = start.addDays(static_cast<qint64>(kind.days) * v / std::max(1, kind.visits));
                if (date > m_lastDay)
                    break;
                m_visits.push_back({date, person, provider, kind.benefitClass, static_cast<int>(m_cases.size()) - 1});
            }
        }
        // Prenatal care before the youngest child's birth, when that falls in the book.
        const QDate birth = m_people.back().birthdate;
        // The first prenatal visit lies 252 days before the birth; the 270 days make sure that it
        // falls inside the book. When the birth comes earlier than that, none of these visits is
        // planned.
        if (birth > m_firstDay.addDays(270)) {
            const int obstetrician = pickProvider(kindOf(ptOther));
            // Weeks 36, 33 and so on down to 0 give 13 visits, the last of them the delivery at a
            // hospital. The person is the fixed index 1 of kFamily.
            for (int week = 36; week >= 0; week -= 3) {
                const bool delivery = week == 0;
                m_visits.push_back({birth.addDays(-7 * week), 1,
                                    delivery ? pickProvider(kindOf(ptHospital)) : obstetrician, bcMaternity, -1});
            }
        }
        // Everyday care for the rest.
        std::vector<double> kindWeights;
        for (const ProviderKind& kind : providerKinds())
            kindWeights.push_back(kind.visitWeight);
        while (static_cast<int>(m_visits.size()) < target) {
            const QDate date = randomDay(m_firstDay, m_lastDay);
            const int person = pickPerson(date);
            const int kind = m_random.weighted(kindWeights);
            const int provider = pickProvider(kind);
            const ProviderRow& p = m_providers[static_cast<size_t>(provider)];
            int benefitClass = m_random.pick(p.classes);
            // Maternity visits come only from the block above. The provider kind that offers this
            // class would otherwise bring it for any family member, so the drawn class is replaced
            // and not drawn again.
            if (benefitClass == bcMaternity)
                benefitClass = bcSpecialist;
            m_visits.push_back({date, person, provider, benefitClass, -1});
        }
        // Visits of the same day keep their planned order. A plain sort may order them differently
        // from one library to the next, which would change the draws made for each of them. The
        // date order itself is needed because the deductible is used up bill by bill.
        std::stable_sort(m_visits.begin(), m_visits.end(),
                         [](const VisitPlan& a, const VisitPlan& b) { return a.date < b.date; });
    }

    void writeCases()
    {
        TCasesSchema cases(m_dc);
        for (CaseRow& row : m_cases) {
            const PersonRow& person = m_people[static_cast<size_t>(row.person)];
            cases.reset();
            cases.setDescription(fit(person.firstName + QStringLiteral(" - ") + row.brief, 72));
            cases.setPersonID(person.id);
            cases.setStartDate(serial(row.start));
            const bool open = row.end > m_lastDay;
            if (!open)
                cases.setEndDate(serial(row.end));
            cases.setIsOpen(open);
            cases.setBriefDescription(row.brief);
            cases.setEmploymentRelatedInjury(row.employment);
            cases.setWorkersCompensation(row.employment);
            cases.setAutoAccident(row.autoAccident);
            if (row.autoAccident)
                cases.setAutoAccidentState(QStringLiteral("MI"));
            cases.setOtherAccident(row.otherAccident);
            cases.setIsPregnancy(row.pregnancy);
            cases.setRemarks(
                QStringLiteral("Started %1. Keep every bill and EOB of this case together.").arg(usDate(row.start)));
            cases.setSubjective(QStringLiteral("%1 reports %2.").arg(person.firstName, row.brief.toLower()));
            cases.setObjective(
                QStringLiteral("Seen by the provider on %1; findings as in the visit notes.").arg(usDate(row.start)));
            cases.setAction(QStringLiteral("Treatment started; follow-up visits scheduled."));
            cases.setPlan(open ? QStringLiteral("Continue treatment and review in four weeks.")
                               : QStringLiteral("Resolved on %1; no further visits planned.").arg(usDate(row.end)));
            // Written back into m_cases through the reference, because writeVisitsAndMoney takes
            // the case id of its visits from there. Cases are stored in the order of planning, not
            // of their dates.
            row.id = m_writer.store(cases);
        }
        m_writer.tableDone(cases.getTableName());
    }

    // --- Accounts: one per provider and family member that meet ---

    void writeAccounts()
    {
        THealthcareProviderAccountSchema account(m_dc);
        for (const VisitPlan& visit : m_visits) {
            // The key consists of positions, the value will be the stored id. The visits are
            // already sorted, so accounts are written in the order in which a provider and a
            // person first meet, and later visits of the pair are skipped.
            const auto key = std::make_pair(visit.provider, visit.person);
            if (m_accounts.count(key))
                continue;
            const ProviderRow& provider = m_providers[static_cast<size_t>(visit.provider)];
            const PersonRow& person = m_people[static_cast<size_t>(visit.person)];
            account.reset();
            account.setDescription(fit(provider.name + QStringLiteral(" - ") + person.firstName, 72));
            account.setHealthcareProviderID(provider.id);
            account.setAccountNumber(
                QStringLiteral("%1-%2").arg(m_random.between(100, 999)).arg(m_random.between(100000, 999999)));
            account.setPersonID(person.id);
            account.setPolicyID(m_policies[static_cast<size_t>(policyIndexOf(provider.classes.front()))]);
            account.setBenefitClassID(provider.classes.front());
            account.setNetworkClassID(provider.network);
            account.setClaimSubmissionBy(provider.claimSubmissionBy);
            m_accounts[key] = m_writer.store(account);
        }
        m_writer.tableDone(account.getTableName());
    }

    // --- Visits, bills, EOBs, payments and claims, in the order they happen ---

    struct Money {
        // Serves one bill line and also the sum of a bill. Billed 200, not covered 49, deductible
        // 100 and coinsurance 10.20 without a fee give 110.20 for the patient and 40.80 for the
        // plan; the maximum with 0 keeps rounding from producing a negative payment.
        double billed = 0, notCovered = 0, deductible = 0, coinsurance = 0, fee = 0;
        double patient() const { return cents(deductible + coinsurance + fee); }
        // The plan's payment: what it allowed (billed less not covered) less the patient's share.
        double planPays() const { return std::max(0.0, cents(billed - notCovered - patient())); }
    };

    int periodIndex(const QDate& date) const
    {
        // The bounds are those of the benefit periods written before. A date before the first day
        // gives 0 and one after the tenth year gives 9, so the result can be used as a plan year
        // without a check.
        for (int y = 0; y < 10; ++y)
            if (date <= m_firstDay.addYears(y + 1).addDays(-1))
                return y;
        return 9;
    }

    // Turns each planned visit into a chain of rows: visit, bill with lines, perhaps a second
    // notice, EOB with lines and its link to the bill, payment with details, claim. The chain
    // stops wherever a continue stands, because the next event did not happen or falls after the
    // last day. What the letters need is kept in m_bills, m_eobs and m_payments.
    void writeVisitsAndMoney()
    {
        TMedicalVisitSchema visit(m_dc);
        TMedicalBillSchema bill(m_dc);
        TMedicalBillDetailsSchema billLine(m_dc);
        TExplanationOfBenefitsSchema eob(m_dc);
        TExplanationOfBenefitsDetailsSchema eobLine(m_dc);
        TMedicalBillToEOBSchema link(m_dc);
        TPaymentSchema payment(m_dc);
        TPaymentDetailsSchema paymentLine(m_dc);
        TClaimSchema claim(m_dc);
        const auto& texts = classTexts();
        const auto& plans = policyPlans();
        // Deductible still to meet per family member, policy and plan year.
        std::map<std::array<int, 3>, double> deductibleLeft;
        // Only the starting numbers are random; afterwards each bill and each EOB adds one, so no
        // invoice or claim number occurs twice in a book.
        int invoice = 10000 + m_random.below(80000);
        int claimNumber = 1000000 + m_random.below(8000000);
        int check = 1001;

        for (const VisitPlan& plan : m_visits) {
            const ProviderRow& provider = m_providers[static_cast<size_t>(plan.provider)];
            const PersonRow& person = m_people[static_cast<size_t>(plan.person)];
            const ClassTexts& classText = texts.at(plan.benefitClass);
            const size_t policyIndex = static_cast<size_t>(policyIndexOf(plan.benefitClass));
            const int policyId = m_policies[policyIndex];
            const int accountId = m_accounts.at({plan.provider, plan.person});
            // A pointer into m_cases stays valid here, as nothing is added to the cases any more.
            const CaseRow* kase = plan.caseIndex >= 0 ? &m_cases[static_cast<size_t>(plan.caseIndex)] : nullptr;
            const QString reason = kase ? kase->brief : m_random.pick(classText.reasons);

            visit.reset();
            visit.setDescription(
                fit(QStringLiteral("%1 - %2 %3").arg(person.firstName, provider.name, usDate(plan.date)), 72));
            if (kase)
                visit.setCaseID(kase->id);
            visit.setPersonID(person.id);
            visit.setProviderID(provider.id);
            visit.setPolicyID(policyId);
            visit.setBenefitClassID(plan.benefitClass);
            visit.setNetworkClassID(provider.network);
            visit.setDateOfVisit(serial(plan.date));
            visit.setBriefDescription(fit(reason, 132));
            visit.setReasonForVisit(
                QStringLiteral("%1. %2 was seen on %3; see the provider's notes.")
                    .arg(reason, person.firstName, plan.date.toString(QStringLiteral("MMMM d, yyyy"))));
            visit.setEmploymentRelatedInjury(kase && kase->employment);
            visit.setWorkersCompensation(kase && kase->employment);
            visit.setAutoAccident(kase && kase->autoAccident);
            if (kase && kase->autoAccident)
                visit.setAutoAccidentState(QStringLiteral("MI"));
            visit.setOtherAccident(kase && kase->otherAccident);
            visit.setIsPregnancy(plan.benefitClass == bcMaternity);
            const int visitId = m_writer.store(visit);

            // About one visit in twelve brings no bill (paid at the desk, or free).
            if (m_random.chance(0.08))
                continue;
            // Events after the book's last day are left out or cut to it: a statement that would
            // be later ends the chain for this visit, while the date of receipt below is moved
            // back to the last day.
            const QDate statement = plan.date.addDays(m_random.between(5, 30));
            if (statement > m_lastDay)
                continue;
            const QDate received = std::min(m_lastDay, statement.addDays(m_random.between(2, 7)));

            // The line items.
            const int lineCount = 1 + m_random.weighted({20, 30, 27, 13, 10});
            std::vector<std::pair<QString, double>> lines;
            for (int l = 0; l < lineCount; ++l) {
                const ServiceLine& service = classText.services[static_cast<size_t>(
                    l == 0 ? 0 : m_random.below(static_cast<int>(classText.services.size())))];
                lines.emplace_back(QString::fromLatin1(service.description), m_random.money(service.low, service.high));
            }
            double total = 0;
            for (const auto& line : lines)
                total += line.second;
            total = cents(total);

            // What the insurer makes of it: an EOB for bills that the provider claims,
            // but not at the pharmacy counter, and not before it has come.
            const bool providerClaims = provider.claimSubmissionBy == 1 && plan.benefitClass != bcDrugs;
            const QDate eobDate = plan.date.addDays(m_random.between(14, 45));
            // The 98 percent are drawn only when the first two conditions hold. Pharmacy bills,
            // bills that the patient claims and bills whose EOB would come after the last day
            // therefore have no EOB and take no draw here.
            const bool hasEob = providerClaims && eobDate <= m_lastDay && m_random.chance(0.98);
            const PolicyPlan& policyPlan = plans[policyIndex];
            const int year = periodIndex(plan.date);
            // Inserts the full deductible only for the first bill of this person, policy and plan
            // year, 1620 for a base of 1500 in the third year; later bills find what is left. It
            // is a reference into the map, so subtracting from it below carries over to the next
            // bill.
            double& left = deductibleLeft
                               .try_emplace({plan.person, static_cast<int>(policyIndex), year},
                                            cents(policyPlan.deductible * (1.0 + 0.04 * year)))
                               .first->second;
            const bool outOfNetwork = provider.network == ncOut;
            std::vector<Money> lineMoney(lines.size());
            Money sum;
            for (size_t l = 0; l < lines.size(); ++l) {
                Money& m = lineMoney[l];
                m.billed = lines[l].second;
                // About 3 percent of the lines are refused altogether. The others lose 12 to 37
                // percent in the network and up to 15 percent outside it. The draw for that share
                // is skipped for a refused line.
                const bool excluded = m_random.chance(0.03);
                m.notCovered = excluded
                    ? m.billed
                    : cents(m.billed * (outOfNetwork ? m_random.unit() * 0.15 : 0.12 + m_random.unit() * 0.25));
                const double approved = cents(m.billed - m.notCovered);
                if (plan.benefitClass != bcPreventive && approved > 0) {
                    // The deductible comes first and the percentage applies to what remains. With
                    // 151 approved and 100 left to meet, the patient pays 100 plus 20 percent of
                    // 51, which is 10.20, and the deductible of that year is used up.
                    m.deductible = cents(std::min(left, approved));
                    left = cents(left - m.deductible);
                    m.coinsurance =
                        cents((approved - m.deductible) * policyPlan.coinsurance * (outOfNetwork ? 2.0 : 1.0) / 100.0);
                }
                // The fee falls due once per bill, so only the first line carries it. It is
                // limited to what the other two shares leave of the approved amount; with 120
                // approved, 100 deductible and 4 coinsurance, 16 is charged instead of 150.
                if (l == 0 && (plan.benefitClass == bcEmergency || plan.benefitClass == bcHospital))
                    m.fee = std::min(approved - m.deductible - m.coinsurance,
                                     plan.benefitClass == bcEmergency ? 150.0 : 250.0);
                m.fee = std::max(0.0, cents(m.fee));
                sum.billed += m.billed;
                sum.notCovered += m.notCovered;
                sum.deductible += m.deductible;
                sum.coinsurance += m.coinsurance;
                sum.fee += m.fee;
            }
            sum.billed = cents(sum.billed);
            sum.notCovered = cents(sum.notCovered);
            sum.deductible = cents(sum.deductible);
            sum.coinsurance = cents(sum.coinsurance);
            sum.fee = cents(sum.fee);
            // Out of network the provider bills the patient for what the insurer did not allow.
            const double patientShare = hasEob ? cents(sum.patient() + (outOfNetwork ? sum.notCovered : 0.0))
                                               : (providerClaims ? cents(total * 0.2) : total);
            const qint64 age = plan.date.daysTo(m_lastDay);
            int status;
            // A bill younger than 45 days starts as open or waiting. Older ones are disputed in 2
            // percent of cases, partly paid in 6 percent of the rest and otherwise paid, which
            // makes about 92 percent. The tests draw one after another, so their order is part of
            // the result.
            if (age < 45)
                status = hasEob ? bsOpen : bsWaitingForEOB;
            else if (m_random.chance(0.02))
                status = m_random.chance(0.5) ? bsDisputedCoverage : bsDisputedCharges;
            else if (m_random.chance(0.06))
                status = bsPartlyPaid;
            else
                status = bsPaid;
            // With nothing to pay, as for preventive care in the network, a bill with an EOB
            // counts as paid at once even when it is young. A dispute is kept. No payment row
            // follows, because the amount is 0.
            if (patientShare <= 0 && status != bsDisputedCoverage && status != bsDisputedCharges)
                status = hasEob ? bsPaid : status;

            bill.reset();
            ++invoice;
            bill.setDescription(
                fit(QStringLiteral("%1 - INV%2 %3").arg(provider.name).arg(invoice).arg(usDate(statement)), 72));
            bill.setInvoiceNumber(QStringLiteral("INV%1").arg(invoice));
            bill.setStatementDate(serial(statement));
            bill.setServiceDate(serial(plan.date));
            bill.setDateReceived(serial(received));
            bill.setMedicalVisitID(visitId);
            bill.setProviderAccountID(accountId);
            bill.setPersonID(person.id);
            bill.setPolicyID(policyId);
            bill.setTotalAmount(total);
            bill.setPatientAmount(patientShare);
            // The code tells how the patient's share above was found: 1 from the EOB, 3 as an
            // estimate of 20 percent when there is no EOB from the insurer, and 2 as the full
            // total when the patient claims or buys at a pharmacy. The three cases mirror the
            // choice of patientShare and have to change with it.
            bill.setHowPatientAmount(hasEob ? 1 : providerClaims ? 3 : 2);
            // The EOB comes at most 45 days after the visit and matching takes up to 10 more, so
            // after 60 days both dates lie inside the book. The same flag decides on the dates in
            // bill and EOB and on the link row, which keeps the three in agreement.
            const bool matched = hasEob && age > 60;
            const QDate matchedOn = std::min(m_lastDay, eobDate.addDays(m_random.between(1, 10)));
            if (matched)
                bill.setDateMatched(serial(matchedOn));
            bill.setStatus(status);
            const int billId = m_writer.store(bill);
            BillRow billRow{billId,   visitId,   accountId, plan.provider, plan.person,
                            policyId, statement, received,  total,         status};

            for (const auto& line : lines) {
                billLine.reset();
                billLine.setMedicalBillID(billId);
                billLine.setServiceDescription(fit(line.first, 50));
                billLine.setCost(line.second);
                billLine.setBenefitClassID(plan.benefitClass);
                m_writer.store(billLine);
            }

            // A second notice now and then for a bill that stayed open or was disputed.
            if ((status == bsPartlyPaid || status == bsDisputedCharges || status == bsDisputedCoverage ||
                 m_random.chance(0.01)) &&
                statement.addDays(30) <= m_lastDay) {
                // The second notice repeats the amounts 30 days later under the next invoice
                // number. The bill object is reused for it, which is possible because the id of
                // the first notice is already in billId.
                const QDate second = statement.addDays(30);
                bill.reset();
                ++invoice;
                bill.setDescription(
                    fit(QStringLiteral("%1 - INV%2 %3").arg(provider.name).arg(invoice).arg(usDate(second)), 72));
                bill.setInvoiceNumber(QStringLiteral("INV%1").arg(invoice));
                bill.setFollowUpTo(billId);
                bill.setHowFollowUp(status == bsPartlyPaid ? 5 : m_random.between(1, 3));
                bill.setStatementDate(serial(second));
                bill.setServiceDate(serial(plan.date));
                bill.setDateReceived(serial(std::min(m_lastDay, second.addDays(4))));
                bill.setMedicalVisitID(visitId);
                bill.setProviderAccountID(accountId);
                bill.setPersonID(person.id);
                bill.setPolicyID(policyId);
                bill.setTotalAmount(total);
                bill.setPatientAmount(patientShare);
                bill.setHowPatientAmount(hasEob ? 1 : 2);
                bill.setStatus(status);
                // This id serves only the one balance line. m_bills, the EOB, the payment and the
                // letters keep to the first notice.
                const int secondId = m_writer.store(bill);
                billLine.reset();
                billLine.setMedicalBillID(secondId);
                // The number was raised once for this notice, so one less is the number of the
                // first.
                billLine.setServiceDescription(QStringLiteral("Balance forward from INV%1").arg(invoice - 1));
                billLine.setCost(total);
                billLine.setBenefitClassID(plan.benefitClass);
                m_writer.store(billLine);
            }

            if (hasEob) {
                eob.reset();
                const QString number =
                    QStringLiteral("%1%2").arg(QString::fromLatin1(policyPlan.claimNumberPrefix)).arg(++claimNumber);
                eob.setDescription(
                    fit(QStringLiteral("%1 - %2 - %3")
                            .arg(QString::fromLatin1(policyPlan.description), person.firstName, usDate(plan.date)),
                        72));
                eob.setClaimNumber(number);
                eob.setDateReceived(serial(eobDate));
                eob.setMedicalVisitID(visitId);
                eob.setProviderAccountID(accountId);
                eob.setPersonID(person.id);
                eob.setPolicyID(policyId);
                eob.setBenefitClassID(plan.benefitClass);
                eob.setNetworkClassID(provider.network);
                eob.setDateOfService(serial(plan.date));
                // The amounts fit together: 200 billed are 49 not covered, 40.80 paid by the plan
                // and 110.20 owed by the patient. checkBook counts the rows in which plan and
                // patient together exceed the billed amount.
                eob.setTotalBilled(sum.billed);
                eob.setTotalNotCovered(sum.notCovered);
                // Approved is what the plan pays: the allowed amount less the patient's share.
                eob.setTotalBenefitsApproved(sum.planPays());
                eob.setTotalPatientResponsibility(sum.patient());
                eob.setPatientDeductible(sum.deductible);
                eob.setPatientCopayment(sum.coinsurance);
                eob.setPatientEncounterFee(sum.fee);
                eob.setEOBReasonID(sum.deductible > 0 ? erDeductible : outOfNetwork ? erAboveUsual : erNetworkDiscount);
                if (matched)
                    eob.setDateMatched(serial(matchedOn));
                const int eobId = m_writer.store(eob);
                billRow.eob = eobId;
                m_eobs.push_back({eobId, billId, visitId, policyId, eobDate, sum.notCovered, provider.name});
                for (size_t l = 0; l < lines.size(); ++l) {
                    const Money& m = lineMoney[l];
                    eobLine.reset();
                    eobLine.setExplanationOfBenefitsID(eobId);
                    eobLine.setServiceDescription(fit(lines[l].first, 50));
                    eobLine.setAmountBilled(m.billed);
                    eobLine.setAmountNotCovered(m.notCovered);
                    eobLine.setAmountApproved(m.planPays());
                    eobLine.setAmountPatientResponsibility(m.patient());
                    // The order decides when several reasons apply. A refused line is tested
                    // first, as its other amounts are 0; then the deductible wins over the
                    // coinsurance, and the network reason remains for lines that cost the patient
                    // neither.
                    const int lineReason = m.notCovered >= m.billed ? erNotCovered
                        : m.deductible > 0                          ? erDeductible
                        : m.coinsurance > 0                         ? erCoinsurance
                                                                    : (outOfNetwork ? erAboveUsual : erNetworkDiscount);
                    static const std::array<const char*, 7> reasonTexts = {"",
                                                                           "Applied to your deductible",
                                                                           "Your co-payment",
                                                                           "Your co-insurance share",
                                                                           "This service is not covered by your plan",
                                                                           "Above the usual and customary charge",
                                                                           "Network discount applied"};
                    eobLine.setReasonDescription(QString::fromLatin1(reasonTexts[static_cast<size_t>(lineReason)]));
                    eobLine.setEOBReasonID(lineReason);
                    m_writer.store(eobLine);
                }
                if (matched) {
                    link.reset();
                    link.setMedicalBillID(billId);
                    link.setExplanationOfBenefitsID(eobId);
                    m_writer.store(link);
                }
            }
            m_bills.push_back(billRow);

            // Paying: what the patient owes, once the bill is settled or partly.
            if ((status != bsPaid && status != bsPartlyPaid) || patientShare <= 0)
                continue;
            const QDate paid = std::min(m_lastDay, received.addDays(m_random.between(3, 28)));
            const double amount = status == bsPartlyPaid ? cents(patientShare * 0.5) : patientShare;
            // A provider with code 2 brings no EOB, so here patientShare is the whole bill and,
            // unless the bill is paid only in part, so is the payment.
            const bool reimbursable = provider.claimSubmissionBy == 2;
            const int method = m_random.weighted({6, 3, 1});
            const QString how = method == 0 ? QStringLiteral("check %1").arg(check++)
                : method == 1               ? QStringLiteral("credit card")
                                            : QStringLiteral("online bank transfer");
            payment.reset();
            payment.setDescription(
                fit(QStringLiteral("%1 - %2 %3").arg(provider.name, money(amount), usDate(paid)), 72));
            payment.setDatePaid(serial(paid));
            payment.setAmount(amount);
            payment.setProviderAccountID(accountId);
            // The parts add up to the amount paid. For an out-of-network bill of 200 with 20 not
            // covered, 100 deductible and 32 coinsurance the patient pays 152, and the remaining
            // 20 becomes a part of its own.
            std::vector<std::pair<int, double>> parts;
            if (reimbursable) {
                parts.emplace_back(pyReimbursable, amount);
            } else if (hasEob && status == bsPaid) {
                const Money& m = sum;
                if (m.deductible > 0)
                    parts.emplace_back(pyDeductible, m.deductible);
                if (m.coinsurance > 0)
                    parts.emplace_back(pyCoinsurance, m.coinsurance);
                if (m.fee > 0)
                    parts.emplace_back(pyEncounterFee, m.fee);
                // Without the rounding a remainder such as 0.00000001 would pass the test and add
                // a part of no value.
                const double rest = cents(amount - m.deductible - m.coinsurance - m.fee);
                if (rest > 0)
                    parts.emplace_back(pyNotCovered, rest);
            } else {
                parts.emplace_back(plan.benefitClass == bcDrugs ? pyCopay : pyCoinsurance, amount);
            }
            // There is at least one part: the amount is above 0 at this point, and in the branch
            // with an EOB the parts make up this amount. The payment itself shows only the first,
            // the details show them all.
            payment.setPaymentTypeID(parts.front().first);
            payment.setMedicalBillID(billId);
            payment.setMedicalVisitID(visitId);
            const int paymentId = m_writer.store(payment);
            for (const auto& part : parts) {
                paymentLine.reset();
                paymentLine.setPaymentID(paymentId);
                paymentLine.setAmount(part.second);
                paymentLine.setPaymentTypeID(part.first);
                m_writer.store(paymentLine);
            }
            // Has to come before the claim, which refers to this entry as the last one in
            // m_payments.
            m_payments.push_back({paymentId, billId, visitId, accountId, paid, amount});

            // The patient paid in full and claims the insurer's share back.
            if (reimbursable) {
                const QDate submitted = paid.addDays(m_random.between(2, 20));
                // A claim that would go out after the last day is not written; the payment then
                // stays without one and is not offered to the claim letters.
                if (submitted > m_lastDay)
                    continue;
                // Outside the network the patient bears twice the percentage, so 20 makes 40 and
                // the claim asks for 60 percent: 300 for 500 paid.
                const double expected = cents(amount * (1.0 - 2.0 * policyPlan.coinsurance / 100.0));
                const qint64 since = submitted.daysTo(m_lastDay);
                // Age decides first: under 20 days submitted, under 45 in process. Of the older
                // claims about one in ten is not reimbursed, half of these denied and half
                // appealed.
                const int claimStatus = since < 20 ? csSubmitted
                    : since < 45                   ? csInProcess
                    : m_random.chance(0.1)         ? (m_random.chance(0.5) ? csDenied : csAppealed)
                                                   : csReimbursed;
                claim.reset();
                claim.setDescription(fit(QStringLiteral("Claim %1 %2").arg(provider.name, usDate(submitted)), 50));
                claim.setPaymentID(paymentId);
                claim.setExpectedAmount(expected);
                claim.setClaimSubmitDate(serial(submitted));
                claim.setClaimStatus(claimStatus);
                if (claimStatus == csReimbursed) {
                    claim.setReimbursementDate(serial(submitted.addDays(m_random.between(14, 40))));
                    claim.setReimbursementAmount(cents(expected * (0.85 + 0.15 * m_random.unit())));
                }
                claim.setRemarks(
                    claimStatus == csDenied ? QStringLiteral("Denied: out-of-network provider without referral.")
                        : claimStatus == csAppealed ? QStringLiteral("Appealed with the referral letter attached.")
                                                    : QString());
                int claimId = m_writer.store(claim);
                // A denied or appealed claim is often sent again, replacing the first.
                if ((claimStatus == csDenied || claimStatus == csAppealed) && submitted.addDays(60) <= m_lastDay) {
                    claim.reset();
                    claim.setDescription(
                        fit(QStringLiteral("Resubmitted claim %1 %2").arg(provider.name, usDate(submitted.addDays(60))),
                            50));
                    claim.setPaymentID(paymentId);
                    claim.setExpectedAmount(expected);
                    claim.setClaimSubmitDate(serial(submitted.addDays(60)));
                    claim.setClaimStatus(csReimbursed);
                    // claimId still holds the first claim here; it moves on to the new one only
                    // after the store.
                    claim.setReplacesClaimID(claimId);
                    claim.setReimbursementDate(serial(std::min(m_lastDay, submitted.addDays(90))));
                    claim.setReimbursementAmount(expected);
                    claim.setRemarks(QStringLiteral("Paid after the appeal."));
                    claimId = m_writer.store(claim);
                }
                // Claim and payment refer to each other, so the payment is stored first without a
                // claim and completed here. The object still holds that row, because its reset
                // runs only for the next payment.
                payment.setClaimID(claimId);
                m_writer.update(payment);
                // An index and not a pointer, since m_payments keeps growing and may move its
                // elements.
                m_claimPayments.push_back(m_payments.size() - 1);
            }
        }
        // These tables fill side by side in the one loop, so their progress can be reported only
        // now.
        for (const QString& table : {visit.getTableName(), bill.getTableName(), billLine.getTableName(),
                                     eob.getTableName(), eobLine.getTableName(), link.getTableName(),
                                     payment.getTableName(), paymentLine.getTableName(), claim.getTableName()})
            m_writer.tableDone(table);
    }

    // --- Letters and appeals ---

    void writeCorrespondence()
    {
        TCorrespondenceSchema letter(m_dc);
        TAppealsAndProtestsSchema appeal(m_dc);
        const int target = 400 * m_scale;
        std::vector<size_t> disputed;
        for (size_t b = 0; b < m_bills.size(); ++b)
            if (m_bills[b].status == bsDisputedCharges || m_bills[b].status == bsDisputedCoverage)
                disputed.push_back(b);
        // Takes in every EOB with some amount not covered, network reductions included, and not
        // only refused services.
        std::vector<size_t> deniedEobs;
        for (size_t e = 0; e < m_eobs.size(); ++e)
            if (m_eobs[e].notCovered > 0)
                deniedEobs.push_back(e);
        // Name and address repeat what writeFamily stores for the first member; the two have to be
        // changed together.
        const QString signature =
            QStringLiteral("\n\nSincerely,\n\nMichael J. Brennan\n1427 Maplewood Drive\nAnn Arbor, MI 48104");
        for (int n = 0; n < target; ++n) {
            // A dispute, a payment, a claim, an appeal or a request for records, drawn in the
            // ratio 3 to 3 to 1 to 1 to 1. When the list behind a kind is empty the letter takes
            // another branch: a dispute becomes a payment letter if there are payments, the others
            // become requests.
            const int kind = m_random.weighted({3, 3, 1, 1, 1});
            letter.reset();
            QDate sent;
            QString body;
            QString why;
            // Right for the branches that match their kind; the payment and request branches set
            // it again because other kinds can end up there.
            int letterType = kind + 1;
            if (kind == 0 && !disputed.empty()) {
                const BillRow& b = m_bills[m_random.pick(disputed)];
                sent = b.received.addDays(m_random.between(1, 14));
                letter.setMedicalVisitID(b.visit);
                letter.setMedicalBillID(b.id);
                letter.setReasonID(2);
                why = QStringLiteral("The bill shows charges we do not recognize.");
                body = QStringLiteral(
                           "To the billing office of %1:\n\nWe received your statement of %2 for %3. It lists "
                           "charges that do not match the services %4 received, and it does not show the "
                           "payment from our insurer. Please send an itemized statement and hold the account "
                           "until the matter is resolved.")
                           .arg(m_providers[static_cast<size_t>(b.provider)].name, usDate(b.statement), money(b.total),
                                m_people[static_cast<size_t>(b.person)].firstName);
            } else if ((kind == 0 || kind == 1) && !m_payments.empty()) {
                letterType = 2;
                const PaymentRow& p =
                    m_payments[static_cast<size_t>(m_random.below(static_cast<int>(m_payments.size())))];
                sent = p.paid;
                letter.setMedicalVisitID(p.visit);
                letter.setMedicalBillID(p.bill);
                letter.setPaymentID(p.id);
                letter.setReasonID(1);
                why = QStringLiteral("Payment enclosed.");
                body = QStringLiteral(
                           "Dear Sir or Madam,\n\nEnclosed please find our payment of %1 for the account's "
                           "balance. Please apply it to the bill named above and send a receipt.")
                           .arg(money(p.amount));
            } else if (kind == 2 && !m_claimPayments.empty()) {
                const PaymentRow& p = m_payments[m_random.pick(m_claimPayments)];
                sent = p.paid.addDays(m_random.between(2, 10));
                letter.setMedicalVisitID(p.visit);
                letter.setMedicalBillID(p.bill);
                letter.setPaymentID(p.id);
                letter.setReasonID(3);
                why = QStringLiteral("Claim for reimbursement of a paid bill.");
                body = QStringLiteral(
                           "To the claims department:\n\nWe paid %1 to an out-of-network provider and ask to be "
                           "reimbursed under our policy. The itemized bill and the receipt are enclosed.")
                           .arg(money(p.amount));
            } else if (kind == 3 && !deniedEobs.empty()) {
                const EobRow& e = m_eobs[m_random.pick(deniedEobs)];
                sent = e.received.addDays(m_random.between(5, 40));
                letter.setMedicalVisitID(e.visit);
                letter.setMedicalBillID(e.bill);
                letter.setExplanationofBenefitsID(e.id);
                letter.setReasonID(4);
                why = QStringLiteral("Appeal: a covered service was denied.");
                body = QStringLiteral(
                           "To the appeals and grievances unit:\n\nWe appeal the decision shown on the explanation "
                           "of benefits received %1 for services from %2. %3 of the charges were not covered, "
                           "although our policy covers these services. Please review the claim again.")
                           .arg(usDate(e.received), e.provider, money(e.notCovered));
                // Tests the drawn date before it is cut to the last day further down, after which
                // the test would always hold. An appeal that would start later is not stored,
                // while its letter still is, dated to the last day.
                if (sent <= m_lastDay) {
                    appeal.reset();
                    appeal.setMedicalBenefitID(e.id);
                    appeal.setDateInitiated(serial(sent));
                    appeal.setReason(
                        QStringLiteral("Denied charges of %1: the plan covers this service.").arg(money(e.notCovered)));
                    m_writer.store(appeal);
                }
            } else {
                letterType = 5;
                // This branch has no test for an empty list of its own; it relies on at least one
                // bill from writeVisitsAndMoney.
                const BillRow& b = m_bills[static_cast<size_t>(m_random.below(static_cast<int>(m_bills.size())))];
                sent = b.received.addDays(m_random.between(1, 30));
                letter.setMedicalVisitID(b.visit);
                letter.setMedicalBillID(b.id);
                letter.setReasonID(5);
                why = QStringLiteral("Request for the visit's records.");
                body = QStringLiteral(
                           "Dear Dr. office staff,\n\nPlease send a copy of the records of %1's visit for our "
                           "files, and a statement showing the payments received so far.")
                           .arg(m_people[static_cast<size_t>(b.person)].firstName);
            }
            // Applied once for all branches, since several of them add days to a date that may be
            // near the end.
            sent = std::min(sent, m_lastDay);
            // Letters of the last 45 days are open; of the older ones about 5 percent stay so. The
            // flag then decides whether a closing date, a closing remark and a closed status are
            // stored.
            const bool open = sent.daysTo(m_lastDay) < 45 || m_random.chance(0.05);
            letter.setDateSent(serial(sent));
            letter.setLetterType(letterType);
            letter.setIsOpen(open);
            if (!open)
                letter.setDateClosed(serial(std::min(m_lastDay, sent.addDays(m_random.between(10, 60)))));
            letter.setStatus(open ? (m_random.chance(0.7) ? 1 : 3) : (m_random.chance(0.9) ? 4 : 5));
            letter.setLetterText(usDate(sent) + QStringLiteral("\n\n") + body + signature);
            letter.setRemarksOpen(why);
            if (!open || m_random.chance(0.5))
                letter.setRemarksOngoing(QStringLiteral("Called on %1; they are looking into it.")
                                             .arg(usDate(std::min(m_lastDay, sent.addDays(10)))));
            if (!open)
                letter.setRemarksClosing(QStringLiteral("Settled; the corrected statement matches the EOB."));
            m_writer.store(letter);
        }
        m_writer.tableDone(letter.getTableName());
        m_writer.tableDone(appeal.getTableName());
    }

    TDataController* m_dc;
    const BookOptions& m_options;
    BookRandom m_random;
    Writer m_writer;
    int m_scale;
    // Must be declared before m_firstDay: members are initialized in the order of declaration, and
    // the first day is computed from this one.
    QDate m_lastDay;
    QDate m_firstDay;

    std::vector<PersonRow> m_people;
    std::vector<int> m_policies;
    std::vector<std::vector<PeriodRow>> m_periods;
    std::vector<ProviderRow> m_providers;
    // Leads from a position in providerKinds to positions in m_providers; m_kindWeights holds a
    // list of the same length for each kind.
    std::map<size_t, std::vector<int>> m_byKind;
    std::map<size_t, std::vector<double>> m_kindWeights;
    std::vector<CaseRow> m_cases;
    std::vector<VisitPlan> m_visits;
    // The key holds the positions of provider and person, the value is the stored id of their
    // account.
    std::map<std::pair<int, int>, int> m_accounts;
    std::vector<BillRow> m_bills;
    std::vector<EobRow> m_eobs;
    std::vector<PaymentRow> m_payments;
    std::vector<size_t> m_claimPayments;
};

}  // namespace

// Writes the whole book or none of it, and reports each failure as an exception. The three checks
// in front run before the transaction begins, so a refused call changes nothing in the database.
BookResult writeHouseholdBook(TDataController* controller, const BookOptions& options)
{
    if (!controller)
        throw std::invalid_argument("writeHouseholdBook: no data controller");
    if (options.scale < 1)
        throw std::invalid_argument("writeHouseholdBook: the scale must be 1 or more");
    if (!isEmptyForBook(controller))
        throw std::runtime_error("the database already holds records; the book is written into an empty database only");
    QElapsedTimer timer;
    timer.start();
    BookBuilder builder(controller, options);
    // One transaction around all rows keeps a half-written book out of the database and spares a
    // commit for each row.
    controller->beginTransaction();
    try {
        builder.build();
    } catch (const std::exception& e) {
        // The rollback comes before the new exception, which keeps the original message as part of
        // its text.
        controller->rollbackTransaction();
        throw std::runtime_error("the book was not written (nothing of it was kept): " +
                                 exceptionMessage(e).toStdString());
    } catch (...) {
        // Anything not derived from std::exception has no message to add and goes on unchanged
        // after the rollback.
        controller->rollbackTransaction();
        throw;
    }
    if (!controller->commitTransaction())
        throw std::runtime_error("the book was not written: its transaction was rolled back");
    BookResult result;
    result.counts = builder.counts();
    result.seconds = static_cast<double>(timer.nsecsElapsed()) / 1.0e9;
    return result;
}

bool isEmptyForBook(TDataController* controller)
{
    // Six tables stand for the whole book; rows in others, such as persons, do not make the
    // database count as used.
    for (const char* table :
         {"Policy", "HealthcareProvider", "MedicalVisit", "MedicalBill", "ExplanationOfBenefits", "Payment"}) {
        // A visit with Identifier 1 does not count, so a database holding just that one visit
        // still passes as empty.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + controller->QTable(QString::fromLatin1(table)) +
            (QString::fromLatin1(table) == QLatin1String("MedicalVisit") ? QStringLiteral(" WHERE Identifier <> 1")
                                                                         : QString());
        if (TLiteQuery::singleLongDC(controller, sql) != 0)
            return false;
    }
    return true;
}

// Only collects figures and leaves the judgement to the caller: one row per catalogued table with
// its count, the restore times, the dangling references and the negative reductions.
QList<BookCheckRow> checkBook(TDataController* controller)
{
    QList<BookCheckRow> rows;
    for (const TTableDefinition* definition : TSchemaCatalog::tables()) {
        BookCheckRow row;
        row.table = QString::fromLatin1(definition->tableName);
        const QString table = controller->QTable(row.table);
        row.counted = TLiteQuery::singleLongDC(controller, QStringLiteral("SELECT COUNT(*) FROM ") + table);
        // Each pass restores through a new schema object, so the second does not profit from rows
        // held by the first object.
        for (int pass = 0; pass < 2; ++pass) {
            std::unique_ptr<TSchema> schema = definition->create(controller);
            QElapsedTimer timer;
            timer.start();
            const bool found = schema->restore();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1.0e6;
            const int restored = found ? schema->getRecordCount() : 0;
            if (pass == 0) {
                row.firstMs = ms;
                row.restored = restored;
            } else {
                row.warmMs = ms;
                if (restored != row.restored)
                    row.restored = -1;  // the two restores disagree
            }
        }
        for (const TColumnDefinition& column : definition->columns) {
            const QString target = QString::fromLatin1(column.foreignKey);
            if (target.isEmpty() || !TSchemaCatalog::find(target))
                continue;
            const QString name = QString::fromLatin1(column.name);
            // Adds up over the reference columns of the table. NULL means no reference and is not
            // counted; a row with two broken references counts twice.
            row.dangling += TLiteQuery::singleLongDC(
                controller,
                QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + name +
                    QStringLiteral(" IS NOT NULL AND ") + name + QStringLiteral(" NOT IN ( SELECT Identifier FROM ") +
                    controller->QTable(target) + QStringLiteral(" )"));
        }
        // Half a cent of tolerance absorbs the remainders of binary arithmetic: 100 - 60 - 40
        // passes even if it comes out slightly below 0, while 100 - 60 - 40.01 is counted.
        const auto negativeReductions = [&](const char* billed, const char* approved, const char* patient) {
            return TLiteQuery::singleLongDC(
                controller,
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 - %3 - %4 < -0.005")
                    .arg(table, QLatin1String(billed), QLatin1String(approved), QLatin1String(patient)));
        };
        if (row.table == QLatin1String("ExplanationOfBenefits"))
            row.negative = negativeReductions("TotalBilled", "TotalBenefitsApproved", "TotalPatientResponsibility");
        else if (row.table == QLatin1String("ExplanationOfBenefitsDetails"))
            row.negative = negativeReductions("AmountBilled", "AmountApproved", "AmountPatientResponsibility");
        rows.append(row);
    }
    return rows;
}

}  // namespace quillory::bench
