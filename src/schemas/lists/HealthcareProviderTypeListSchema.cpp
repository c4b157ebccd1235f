/*
 * Supplies the table HealthcareProviderTypeList with its definition and thirteen starting rows.
 */
#include "schemas/lists/HealthcareProviderTypeListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kHealthcareProviderTypeListRows[] = {
    {.identifier = 1, .description = "Family Doctor"},
    {.identifier = 2, .description = "Medical Specialist"},
    {.identifier = 3, .description = "Hospital"},
    {.identifier = 4, .description = "Clinic"},
    {.identifier = 5, .description = "Laboratory"},
    {.identifier = 6, .description = "Pharmacy"},
    {.identifier = 7, .description = "Dentist"},
    {.identifier = 8, .description = "Eye Doctor"},
    {.identifier = 9, .description = "Therapist"},
    {.identifier = 10, .description = "Chiropractor"},
    {.identifier = 11, .description = "Ambulance Service"},
    {.identifier = 12, .description = "Medical Equipment Supplier"},
    {.identifier = 13, .description = "Other"},
};

}  // namespace

// The first argument is pasted into the names THealthcareProviderTypeListSchema and
// kHealthcareProviderTypeListColumns and also becomes the table name, so it must match the class
// in the header exactly. The macro opens an unnamed namespace and therefore has to stand outside
// any function or class.
QUILLORY_LOOKUP_LIST_IMPL(HealthcareProviderTypeList, 12750, QUILLORY_LOOKUP_LIST_COLUMNS,
                          kHealthcareProviderTypeListRows)
