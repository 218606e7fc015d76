// `zemo admin` on the rights and rules of procedures: only the module's own security names are
// taken, and a refused command stores nothing.
#include "HostTest.h"

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <string>

namespace {

using hosttest::Ran;
using hosttest::runZemo;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs `zemo admin` on the data folder "d" and reads the rows behind it straight from SQLite, so
// what was stored is checked apart from what the program reports.
class Admin : public hosttest::HostTest {
protected:
    // Every stored grant, flag and rule, one a line, read straight from the database file.
    std::string stored() const {
        sqlite3* db = nullptr;
        std::string rows;
        // Opened read-only and without the create flag, a missing database fails here instead of
        // becoming a new empty one.
        if (sqlite3_open_v2((root / "d" / "zemo.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open the database";
            sqlite3_close(db);
            return rows;
        }
        // The first column tells the tables apart. GAXSPR gives three values, so an empty fourth
        // makes its columns match for the union. Sorting on all four lets two readings be compared
        // as plain text.
        const char* query = "SELECT 'der', PROCESO, TIPO, SUJETO FROM GAXDER UNION ALL "
                            "SELECT 'spr', PROCESO, SPR, '' FROM GAXSPR UNION ALL "
                            "SELECT 'scc', PROCESO, CONTROL, GRUPO FROM GAXSCC ORDER BY 1, 2, 3, 4";
        // Called once per row, with `rows` passed as `into`. A grant comes out as
        // "der|qel020|G|OFI" and a line break; a null value comes out empty. Returning anything
        // but 0 would stop the query.
        auto collect = [](void* into, int columns, char** values, char**) {
            auto* text = static_cast<std::string*>(into);
            for (int i = 0; i < columns; ++i)
                *text += std::string(values[i] ? values[i] : "") + (i + 1 < columns ? "|" : "\n");
            return 0;
        };
        char* error = nullptr;
        if (sqlite3_exec(db, query, collect, &rows, &error) != SQLITE_OK)
            ADD_FAILURE() << (error ? error : "query failed");
        sqlite3_free(error);
        sqlite3_close(db);
        return rows;
    }

    // The shell reads `command`, so a control such as ?OK needs its own quotes or it could match
    // file names.
    Ran admin(const std::string& command) const { return runZemo("admin " + data("d") + " " + command); }
};

TEST_F(Admin, OnlyTheModulesSecurityNamesAreTaken) {
    ASSERT_EQ(admin("grant --group OFI --procedure qel020 --all").status, 0);
    ASSERT_EQ(admin("rules set --procedure qel020f --control '?OK' --group OFI --rule 1D").status, 0);
    const std::string before = stored();
    ASSERT_THAT(before, HasSubstr("der|qel020|G|OFI\n"));
    ASSERT_THAT(before, HasSubstr("scc|qel020f|?OK|OFI\n"));

    struct Refused {
        const char* command;
        const char* message;
    };
    // A name in the wrong case is refused with the right spelling, whichever way the case differs:
    // QEL020 leads to qel020 and gax045 to GAX045. A name such as qel999, wrong in more than case,
    // is answered as nonexistent.
    const Refused refused[] = {
        {"grant --group OFI --procedure QEL020 --all", "¿quiso decir \"qel020\"?"},
        {"grant --user admin --procedure gax045 --deny", "¿quiso decir \"GAX045\"?"},
        {"revoke --group OFI --procedure QEL020", "¿quiso decir \"qel020\"?"},
        {"rights --procedure Qel020", "¿quiso decir \"qel020\"?"},
        {"rules set --procedure QEL020F --control '?OK' --group OFI --rule 1H", "¿quiso decir \"qel020f\"?"},
        {"rules remove --procedure QEL020F --control '?OK' --group OFI", "¿quiso decir \"qel020f\"?"},
        {"rules flag --procedure QEL010 0", "¿quiso decir \"qel010\"?"},
        {"grant --group OFI --procedure qel999 --all",
         "\"qel999\" no existe. Los procedimientos son: qel020f"},
        {"rules list --procedure ZEMO:INIT", "\"ZEMO:INIT\" no existe."},
    };
    for (const Refused& each : refused) {
        Ran ran = admin(each.command);
        EXPECT_NE(ran.status, 0) << each.command;
        EXPECT_THAT(ran.err, HasSubstr(each.message)) << each.command;
    }
    EXPECT_EQ(stored(), before) << "a refused command stored something";

    // The right names still do what they did.
    Ran rights = admin("rights --procedure qel020");
    EXPECT_EQ(rights.status, 0) << rights.err;
    EXPECT_THAT(rights.out, HasSubstr("group\tOFI\tallow add change delete\n"));
    EXPECT_EQ(admin("grant --user admin --procedure GAX045 --deny").status, 0);
    EXPECT_EQ(admin("revoke --group OFI --procedure qel020").status, 0);
    const std::string after = stored();
    EXPECT_THAT(after, HasSubstr("der|GAX045|U|admin\n"));
    // The first reading held this row, so its absence now is the work of the revoke command.
    EXPECT_THAT(after, Not(HasSubstr("der|qel020|G|OFI\n")));
}

TEST_F(Admin, RightsPrintsEachGrantWithWhatItAllowsOrThatItDenies) {
    struct Granted {
        const char* grant;
        const char* shown;
    };
    // Each grant goes to a different group or user, so each has a line of its own to look for. VER
    // is given no right and still gets one: the line break straight after "allow" proves that
    // nothing follows it.
    const Granted grants[] = {
        {"--group OFI --add --view-only", "group\tOFI\tallow add view-only\n"},
        {"--group CAJA --change --delete", "group\tCAJA\tallow change delete\n"},
        {"--group VER", "group\tVER\tallow\n"},
        {"--user admin --deny", "user\tadmin\tdeny\n"},
    };
    for (const Granted& each : grants)
        ASSERT_EQ(admin(std::string("grant --procedure qel010 ") + each.grant).status, 0) << each.grant;
    Ran rights = admin("rights --procedure qel010");
    EXPECT_EQ(rights.status, 0) << rights.err;
    for (const Granted& each : grants)
        EXPECT_THAT(rights.out, HasSubstr(each.shown)) << each.grant;
}

} // namespace
