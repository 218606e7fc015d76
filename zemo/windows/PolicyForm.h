#pragma once

#include "libs/tarv/KeyRef.h"
#include "libs/tarv/TableId.h"
#include "zemo/windows/UpdateForm.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ZEMO {

// QEL010F, "Registro de Polizas": one policy (table POL). Besides the family's form it has a
// calendar button for each of the two dates, and three coded fields (broker, insurance company,
// policy type) that are looked up in their tables when the user leaves them and can be picked from
// a lookup with their "..." buttons. Its called procedures are, in this order, the broker lookup,
// the company lookup and the policy types browse.
class PolicyForm final : public UpdateForm {
public:
    PolicyForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
               CalledProcedures lookups);

    platform::Level takeAccepted() override;

    static const FormSetup setup;

private:
    // A field of the policy that holds the code of a record of another table.
    struct CodedField {
        std::string_view entry;  // its entry
        std::string_view button; // the "..." button that opens its lookup
        int lookup;              // the lookup's number for run(number, request)
        std::span<char> code;    // the policy's field, on this thread
        std::span<char> search;  // the looked-up table's code field, on this thread
        TARV::TableId table;
        TARV::KeyRef key; // the key that finds a record by its code
    };

    // The thread's coded fields, broker first.
    static std::array<CodedField, 3> codedFields();

    // Checks the code the user left in the entry: a code that is not found opens the lookup, and
    // when nothing is picked there the focus goes back to the entry and the event ends (notify).
    platform::Level validate(const CodedField& field);
    // Opens the lookup whatever the field holds; a code picked there replaces the field's.
    void callLookup(const CodedField& field);
    enum class DateField : std::uint8_t { Start, Expiry };
    // Shows the calendar on the policy's start or expiry date and keeps the day chosen.
    void pickDate(DateField which);
};

} // namespace ZEMO
