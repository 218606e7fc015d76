// The four reports over one fixture whose answers are known by hand, for the date 15.06.2026:
//
//   policy     start       expiry      company  links (machine, insured value)
//   P-VENCIDA  01.01.2025  14.06.2026  TER-A    M-EXP 300          expired the day before
//   P-HOY      01.01.2026  15.06.2026  TER-A    M-DOBLE 1000       expires on the date
//   P-30       01.01.2026  15.07.2026  TER-B    M-OK 700, M-NUMERO-LAR 50 (a 16-character number cut
//                                                to 12: it names no machine)
//   P-31       01.01.2026  16.07.2026  TER-B    -
//   P-90       01.01.2026  13.09.2026  TER-B    -
//   P-LEJANA   01.01.2026  31.12.2027  TER-A    M-DOBLE 2500       beyond 90 days
//   P-FUTURA   16.06.2026  16.06.2027  TER-B    M-FUTURA 400       starts the day after
//   (missing)                                   M-HUERFANA 900 names P-NADA
//
// Machines: M-DOBLE, M-EXP, M-FUTURA, M-HUERFANA, M-NUMERO-LARGO-1, M-OK, M-SOLA (no links).
// Companies: A (TER-A), B (TER-B), C (TER-C, no policies).

#include "libs/tarv/Access.h"
#include "libs/tarv/FieldText.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "moduleResources.h"
#include "platform/core/Requests.h"
#include "tests/support/ScreenTest.h"
#include "zemo/data/ReportDates.h"
#include "zemo/data/ReportViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/CoverageReports.h"
#include "zemo/windows/ExpiryReport.h"

#include <nlohmann/json.hpp>
#include <sstream>

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;
using Views = ZEMO::BrowseViews<data::ViewManager>;

// The fixture fills the tables with the policies, machines, links and companies listed above, then
// lets each test open one or more reports and compare what the window shows. The expected rows in
// the tests are worked out from this data, so a record added or changed here shifts counts and
// totals in several of them.
class ReportTest : public ScreenTest {
protected:
    // A skip or fatal failure inside the base SetUp returns from that function alone, so this one
    // checks for both itself before it touches the tables.
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The grants must be in place before a report starts. The last test takes them away again,
        // one per report, and then expects the report to end as cancelled.
        for (const char* report : {"qel830", "qel840", "qel850", "qel860"})
            grant(report, {0, 0, 0, 1});
        // Dates are stored as year-month-day text, while the windows show and accept
        // day.month.year.
        addPolicy("P-VENCIDA", "2025-01-01", "2026-06-14", "TER-A");
        addPolicy("P-HOY", "2026-01-01", "2026-06-15", "TER-A");
        addPolicy("P-30", "2026-01-01", "2026-07-15", "TER-B");
        addPolicy("P-31", "2026-01-01", "2026-07-16", "TER-B");
        addPolicy("P-90", "2026-01-01", "2026-09-13", "TER-B");
        addPolicy("P-LEJANA", "2026-01-01", "2027-12-31", "TER-A");
        addPolicy("P-FUTURA", "2026-06-16", "2027-06-16", "TER-B");
        for (const char* machine :
             {"M-DOBLE", "M-EXP", "M-FUTURA", "M-HUERFANA", "M-NUMERO-LARGO-1", "M-OK", "M-SOLA"})
            addMachine(machine);
        // P-NADA is not among the policies above, and the link naming it must still insert without
        // error. It gives the reports a link with no policy behind it.
        addLink("P-VENCIDA", "M-EXP", 300);
        addLink("P-HOY", "M-DOBLE", 1000);
        addLink("P-30", "M-OK", 700);
        addLink("P-30", "M-NUMERO-LAR", 50);
        addLink("P-LEJANA", "M-DOBLE", 2500);
        addLink("P-FUTURA", "M-FUTURA", 400);
        addLink("P-NADA", "M-HUERFANA", 900);
        // The policies hold the partner (TER-A), not the company's code (A). The company totals
        // therefore depend on these partner values matching the ones given to addPolicy.
        addCompany("A", "Alfa Seguros", "TER-A");
        addCompany("B", "Beta Seguros", "TER-B");
        addCompany("C", "Gamma Seguros", "TER-C");
    }

    // Fills the shared POL record and inserts it. The record is primed first and the fields set
    // afterwards, so that values from the previous policy don't have to be relied on. An ASSERT in
    // this helper returns from the helper alone: the calling test is marked as failed but goes on.
    // Broker and type are the same for every policy, which is why BRK and AUT recur in the
    // expected rows.
    void addPolicy(const std::string& number, const std::string& start, const std::string& expiry,
                   const std::string& company) {
        (void)Access::POL->primeRecord();
        test_support::setText(POL.NRO_POLIZA, number);
        ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_INICIO"), start).ok());
        ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_VENCE"), expiry).ok());
        test_support::setText(POL.CORREDOR, "BRK");
        test_support::setText(POL.CIA_SEGUROS, company);
        test_support::setText(POL.TIPO_POLIZA, "AUT");
        ASSERT_EQ(Access::POL->insert(), Level::Benign) << number;
    }
    void addMachine(const std::string& number) {
        (void)Access::MAQ->primeRecord();
        test_support::setText(MAQ.NRO_MAQUINA, number);
        test_support::setText(MAQ.DESCRIPCION, "Equipo " + number);
        ASSERT_EQ(Access::MAQ->insert(), Level::Benign) << number;
    }
    // The link carries the insured value, so one policy's total is the sum over its links. Neither
    // the policy nor the machine is looked up here, which lets the fixture add links that name no
    // record.
    void addLink(const std::string& policy, const std::string& machine, double value) {
        (void)Access::PMQ->primeRecord();
        test_support::setText(PMQ.NRO_POLIZA, policy);
        test_support::setText(PMQ.NRO_MAQUINA, machine);
        PMQ.VALOR = value;
        ASSERT_EQ(Access::PMQ->insert(), Level::Benign) << policy << " " << machine;
    }
    // The company's own code and the partner the policies refer to are separate fields, and the
    // tests expect the code in the first column of the company list.
    void addCompany(const std::string& code, const std::string& name, const std::string& partner) {
        (void)Access::CSG->primeRecord();
        test_support::setText(CSG.CIA_SEGUROS, code);
        test_support::setText(CSG.RAZON_SOCIAL, name);
        test_support::setText(CSG.TERCERO, partner);
        ASSERT_EQ(Access::CSG->insert(), Level::Benign) << code;
    }

    // Opens a report inside a scripted session and returns while it is still open, so the test can
    // type, press and read. The response left in GlobalResponse when the window closes is what
    // finish() gives back. The views are captured by reference and must outlive the run; resource
    // and lists are copied because the arguments are gone by then.
    template <typename Report>
    ScriptedRun start(const char* resource, std::size_t lists, Views& reportViews) {
        return user.start([this, resource, lists, &reportViews] {
            GlobalRequest = Request::None;
            ZEMO::enterBrowse<Report>({"report", &moduleResources(), resource, "P1$QUICKWINDOW", lists},
                                      ZEMO::reportField, reportViews, context);
            return GlobalResponse;
        });
    }
    // The number after the resource is how many lists the window has. The insured value report has
    // two, one by policy and one by company; the other three have one.
    ScriptedRun startExpiries() { return start<ZEMO::ExpiryReport>("ZEMO$ZEMO020", 1, m_expiry); }
    ScriptedRun startUncovered() { return start<ZEMO::UncoveredReport>("ZEMO$ZEMO021", 1, m_uncovered); }
    ScriptedRun startDoubleCover() { return start<ZEMO::DoubleCoverReport>("ZEMO$ZEMO022", 1, m_double); }
    ScriptedRun startInsuredValue() { return start<ZEMO::InsuredValueReport>("ZEMO$ZEMO023", 2, m_insured); }

private:
    // One set of views per report, kept in the fixture so that they outlive the sessions using
    // them. The printing test opens three different reports in turn.
    Views m_expiry{ZEMO::expiryReportViews};
    Views m_uncovered{ZEMO::uncoveredReportViews};
    Views m_double{ZEMO::doubleCoverReportViews};
    Views m_insured{ZEMO::insuredValueReportViews};
};

// The bands go by expiry minus the date: below 0, 0 to 30, 31 to 60 and 61 to 90 days. P-LEJANA
// and P-FUTURA lie beyond 90 days and so appear on no tab.
TEST_P(ReportTest, ExpiriesListEachBandOnItsTabWithItsCountTheDaysLeftAndTheInsuredValue) {
    ScriptedRun run = startExpiries();
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Vencimientos");
    // The default depends on the day the test runs, so it is checked just for being filled in. The
    // fixed date is typed before any row is compared.
    EXPECT_FALSE(window.control("?REP:FECHA").value.empty()) << "today by default";
    run.type("?REP:FECHA", "15.06.2026");
    window = run.top();
    EXPECT_EQ((Texts{window.control("?TAB1").text, window.control("?TAB2").text, window.control("?TAB3").text,
                     window.control("?TAB4").text}),
              (Texts{"Vencidas (1)", "Hasta 30 días (2)", "31 a 60 días (1)", "61 a 90 días (1)"}));
    // The third column is the days left, here 14.06 minus 15.06, or -1. The last two are the
    // number of links and the sum of their values.
    EXPECT_EQ(window.control("?BROWSE:1").rows,
              (Rows{{"P-VENCIDA", "14.06.2026", "-1", "BRK", "TER-A", "AUT", "1", "300,00"}}));

    // The bands are tested at their edges: 0 and 30 share a tab, 31 opens the next and 90 still
    // belongs to the last. P-30 counts 2 links and 700 + 50 = 750, so the link that names no
    // machine is included. A policy without links shows zeros. ?TAB1 comes last to check the
    // return to a tab already seen.
    struct Band {
        const char* tab;
        Rows rows;
    } const bands[] = {
        {"?TAB2",
         {{"P-HOY", "15.06.2026", "0", "BRK", "TER-A", "AUT", "1", "1.000,00"},
          {"P-30", "15.07.2026", "30", "BRK", "TER-B", "AUT", "2", "750,00"}}},
        {"?TAB3", {{"P-31", "16.07.2026", "31", "BRK", "TER-B", "AUT", "0", "0,00"}}},
        {"?TAB4", {{"P-90", "13.09.2026", "90", "BRK", "TER-B", "AUT", "0", "0,00"}}},
        {"?TAB1", {{"P-VENCIDA", "14.06.2026", "-1", "BRK", "TER-A", "AUT", "1", "300,00"}}},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.tab);
        run.chooseTab(band.tab);
        EXPECT_EQ(run.top().control("?BROWSE:1").rows, band.rows);
    }

    // A day later the policy expiring on the date has expired and the bands move on by one day.
    run.chooseTab("?TAB2");
    // The date changes while ?TAB2 is showing, and that tab must stay chosen with its rows
    // renewed. P-HOY leaves it for the expired ones and P-31 enters with 30 days left, so its
    // count remains 2.
    run.type("?REP:FECHA", "16.06.2026");
    window = run.top();
    EXPECT_EQ(window.control("?TAB1").text, "Vencidas (2)");
    EXPECT_EQ(window.control("?TAB2").text, "Hasta 30 días (2)");
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (Texts{"P-30", "P-31"}));
    EXPECT_EQ(window.control("?BROWSE:1").column(2), (Texts{"29", "30"}));

    run.type("?REP:FECHA", "");
    EXPECT_FALSE(run.top().control("?REP:FECHA").value.empty()) << "a blank date is today again";
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// A policy is in force from its start to its expiry, both days included. A machine is listed when
// no link leads it to such a policy.
TEST_P(ReportTest, UncoveredMachinesAreThoseNoPolicyInForceCovers) {
    ScriptedRun run = startUncovered();
    EXPECT_EQ(run.top().caption, "Equipos sin Cobertura");
    // On 16.06 P-FUTURA starts and M-FUTURA drops out, while M-DOBLE stays covered through
    // P-LEJANA although P-HOY has expired. On 01.01.2028 the last policy, P-LEJANA, ended the day
    // before, so all seven machines are listed.
    struct Case {
        const char* date;
        Texts machines;
    } const cases[] = {
        // M-EXP's only policy expired, M-FUTURA's starts the day after, M-HUERFANA's is missing, the
        // long number's link names no machine and M-SOLA has none.
        {"15.06.2026", {"M-EXP", "M-FUTURA", "M-HUERFANA", "M-NUMERO-LARGO-1", "M-SOLA"}},
        {"16.06.2026", {"M-EXP", "M-HUERFANA", "M-NUMERO-LARGO-1", "M-SOLA"}},
        {"01.01.2028", {"M-DOBLE", "M-EXP", "M-FUTURA", "M-HUERFANA", "M-NUMERO-LARGO-1", "M-OK", "M-SOLA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        run.type("?REP:FECHA", c.date);
        EXPECT_EQ(run.top().control("?BROWSE:1").column(0), c.machines);
    }
    // The last case left seven rows, among which the machine looked for below would be the fifth.
    // Going back to this date makes it the fourth.
    run.type("?REP:FECHA", "15.06.2026");
    // No machine begins with M-I. The next number in order after M-HUERFANA is M-NUMERO-LARGO-1,
    // row 4 counting from one.
    run.type("?MAQ:NRO_MAQUINA", "M-I");
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 4) << "the locator finds the next uncovered machine";
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// The report gives one row per policy in force, not one per machine, and leaves out machines with
// a single such policy, such as M-OK.
TEST_P(ReportTest, DoubleCoverListsThePoliciesInForceOfMachinesCoveredTwice) {
    ScriptedRun run = startDoubleCover();
    EXPECT_EQ(run.top().caption, "Equipos con Doble Cobertura");
    run.type("?REP:FECHA", "15.06.2026");
    EXPECT_EQ(
        run.top().control("?BROWSE:1").rows,
        (Rows{{"M-DOBLE", "Equipo M-DOBLE", "P-HOY", "01.01.2026", "15.06.2026", "TER-A", "1.000,00"},
              {"M-DOBLE", "Equipo M-DOBLE", "P-LEJANA", "01.01.2026", "31.12.2027", "TER-A", "2.500,00"}}));
    // Both rows must go, not just that of P-HOY: with P-LEJANA alone, the machine is no longer
    // covered twice.
    run.type("?REP:FECHA", "16.06.2026");
    EXPECT_TRUE(run.top().control("?BROWSE:1").rows.empty()) << "P-HOY expired: M-DOBLE is covered once";
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(ReportTest, InsuredValueTotalsThePoliciesInForceAndEachCompany) {
    ScriptedRun run = startInsuredValue();
    EXPECT_EQ(run.top().caption, "Valor Asegurado");
    run.type("?REP:FECHA", "15.06.2026");
    WindowView window = run.top();
    // P-VENCIDA and P-FUTURA are not in force on this date. The rows are in order of policy number
    // as text, so digits come before letters.
    EXPECT_EQ(window.control("?BROWSE:1").rows,
              (Rows{{"P-30", "01.01.2026", "15.07.2026", "TER-B", "AUT", "2", "750,00"},
                    {"P-31", "01.01.2026", "16.07.2026", "TER-B", "AUT", "0", "0,00"},
                    {"P-90", "01.01.2026", "13.09.2026", "TER-B", "AUT", "0", "0,00"},
                    {"P-HOY", "01.01.2026", "15.06.2026", "TER-A", "AUT", "1", "1.000,00"},
                    {"P-LEJANA", "01.01.2026", "31.12.2027", "TER-A", "AUT", "1", "2.500,00"}}));
    run.chooseTab("?TAB2");
    // The columns after the name are policies in force, their links and the total value. TER-A has
    // 1000 + 2500 = 3500 over 2 links; both name M-DOBLE, so links are counted, not distinct
    // machines. A company without policies keeps its row with zeros.
    EXPECT_EQ(run.top().control("?LIST").rows, (Rows{{"A", "Alfa Seguros", "2", "2", "3.500,00"},
                                                     {"B", "Beta Seguros", "3", "2", "750,00"},
                                                     {"C", "Gamma Seguros", "0", "0", "0,00"}}));
    // The new date is typed on the second tab and must renew the company list too. TER-B gains
    // P-FUTURA: 4 policies, 3 links and 750 + 400 = 1150.
    run.type("?REP:FECHA", "16.06.2026");
    EXPECT_EQ(run.top().control("?LIST").rows, (Rows{{"A", "Alfa Seguros", "1", "1", "2.500,00"},
                                                     {"B", "Beta Seguros", "4", "3", "1.150,00"},
                                                     {"C", "Gamma Seguros", "0", "0", "0,00"}}))
        << "P-HOY has expired and P-FUTURA has started";
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// A printed report as the display receives it: its title and facts, then each band's heading,
// column headers and rows.
struct PrintedBand {
    // Holds the tab's caption, count included, or an empty text when the report has a single list.
    std::string heading;
    Texts headers;
    Rows rows;
    friend bool operator==(const PrintedBand&, const PrintedBand&) = default;
};
struct Printed {
    std::string title;
    Texts facts;
    std::vector<PrintedBand> bands;
};

// Reads one JSON value per line. An object with a title gives the title and facts, another object
// opens a band, and an array is a row of the band opened last, so the order of the lines matters.
// A line that is not valid JSON, or lacks an expected key, throws and fails the test.
Printed readPrinted(const std::string& bytes) {
    Printed printed;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        auto const item = nlohmann::json::parse(line);
        if (item.is_array()) {
            // An ASSERT can't be used in a function that returns a value. The check that follows
            // keeps back() from being called on an empty vector.
            EXPECT_FALSE(printed.bands.empty()) << "a row before any band";
            if (!printed.bands.empty())
                printed.bands.back().rows.push_back(item.get<Texts>());
        } else if (item.contains("title")) {
            printed.title = item.at("title").get<std::string>();
            printed.facts = item.at("facts").get<Texts>();
        } else {
            PrintedBand band{item.at("band").get<std::string>(), {}, {}};
            for (const auto& column : item.at("columns"))
                band.headers.push_back(column.at("header").get<std::string>());
            printed.bands.push_back(std::move(band));
        }
    }
    return printed;
}

// The first column of each band's rows, under each band's heading.
std::vector<std::pair<std::string, Texts>> firstColumns(const Printed& printed) {
    // A band without rows keeps its place with an empty list, so a comparison can tell an empty
    // band from a missing one.
    std::vector<std::pair<std::string, Texts>> result;
    for (const PrintedBand& band : printed.bands) {
        Texts first;
        for (const auto& row : band.rows)
            first.push_back(row.at(0));
        result.emplace_back(band.heading, first);
    }
    return result;
}

TEST_P(ReportTest, PrintingSendsEveryBandWithEveryRowAndLeavesTheChosenBandOnScreen) {
    // More policies expiring in 61 to 90 days than a screen of the list holds.
    Texts batch;
    // 20.08.2026 is 66 days after the date, inside the last band. The zero padding makes text
    // order the same as number order, from P-LOTE-00 to P-LOTE-39.
    for (int i = 0; i < 40; ++i) {
        batch.push_back("P-LOTE-" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        addPolicy(batch.back(), "2026-01-01", "2026-08-20", "TER-C");
    }
    // The band is ordered by expiry, so P-90 of 13.09 follows the whole batch although its number
    // sorts before it. That makes 41 rows.
    Texts late = batch;
    late.push_back("P-90");

    ScriptedRun run = startExpiries();
    run.type("?REP:FECHA", "15.06.2026");
    run.chooseTab("?TAB2");
    Rows const onScreen = run.top().control("?BROWSE:1").rows;
    run.chooseTab("?TAB4");
    // Without this the test could pass by printing just the rows loaded on screen. If the list
    // ever shows 41 rows or more, the batch has to grow.
    ASSERT_LT(run.top().control("?BROWSE:1").rows.size(), late.size()) << "the band is longer than a screen";
    run.chooseTab("?TAB2");
    // Taking the downloads empties the collection, so the next call returns just what ?Print
    // produced.
    user.takeDownloads();
    run.press("?Print");
    auto downloads = user.takeDownloads();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(downloads[0].print && downloads[0].finished && downloads[0].complete);
    Printed printed = readPrinted(downloads[0].bytes);
    EXPECT_EQ(printed.title, "Vencimientos");
    EXPECT_EQ(printed.facts, Texts{"Fecha: 15.06.2026"});
    EXPECT_EQ(firstColumns(printed),
              (std::vector<std::pair<std::string, Texts>>{{"Vencidas (1)", {"P-VENCIDA"}},
                                                          {"Hasta 30 días (2)", {"P-HOY", "P-30"}},
                                                          {"31 a 60 días (1)", {"P-31"}},
                                                          {"61 a 90 días (41)", late}}));
    ASSERT_EQ(printed.bands.size(), 4u);
    EXPECT_EQ(printed.bands[0].headers,
              (Texts{"No. Poliza", "Fecha de Vencimiento", "Días", "Corredor de Seguros",
                     "Compañia de Seguros", "Tipo de Poliza", "Equipos", "Valor Asegurado"}));
    EXPECT_EQ(printed.bands[1].rows, onScreen) << "each row as the list shows it";
    EXPECT_EQ(run.top().control("?BROWSE:1").rows, onScreen) << "the band on screen stays";
    EXPECT_EQ(run.top().control("?TAB2").text, "Hasta 30 días (2)");
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);

    // A report of two lists prints each under the tab that holds it; one of one list, without one.
    ScriptedRun insured = startInsuredValue();
    insured.type("?REP:FECHA", "15.06.2026");
    insured.press("?Print");
    downloads = user.takeDownloads();
    ASSERT_EQ(downloads.size(), 1u);
    printed = readPrinted(downloads[0].bytes);
    EXPECT_EQ(printed.title, "Valor Asegurado");
    // The batch started on 01.01.2026 and is in force as well. It can be appended because P-LOTE
    // sorts after P-LEJANA.
    Texts inForce{"P-30", "P-31", "P-90", "P-HOY", "P-LEJANA"};
    inForce.insert(inForce.end(), batch.begin(), batch.end());
    EXPECT_EQ(firstColumns(printed),
              (std::vector<std::pair<std::string, Texts>>{{"Por Poliza", inForce},
                                                          {"Por Compañia de Seguros", {"A", "B", "C"}}}));
    ASSERT_EQ(printed.bands.size(), 2u);
    // The 40 policies of the batch belong to TER-C and have no links, hence 40 policies, 0 links
    // and no value.
    EXPECT_EQ(printed.bands[1].rows.at(2), (Texts{"C", "Gamma Seguros", "40", "0", "0,00"}));
    insured.press("?Close");
    insured.finish();

    ScriptedRun uncovered = startUncovered();
    uncovered.type("?REP:FECHA", "15.06.2026");
    uncovered.press("?Print");
    downloads = user.takeDownloads();
    ASSERT_EQ(downloads.size(), 1u);
    // The batch covers no machine, so the list is the same as on screen in the uncovered test.
    EXPECT_EQ(firstColumns(readPrinted(downloads[0].bytes)),
              (std::vector<std::pair<std::string, Texts>>{
                  {"", {"M-EXP", "M-FUTURA", "M-HUERFANA", "M-NUMERO-LARGO-1", "M-SOLA"}}}));
    uncovered.press("?Close");
    uncovered.finish();
}

// Each report is opened without its grant and must end by itself: no button is pressed before
// finish().
TEST_P(ReportTest, AUserWithoutTheReportsRightNeverSeesIt) {
    struct Case {
        const char* procedure;
        std::function<ScriptedRun()> start;
    };
    // The reports are wrapped in lambdas so that each one opens inside the loop, after its grant
    // has been removed.
    const Case cases[] = {{"qel830", [this] { return startExpiries(); }},
                          {"qel840", [this] { return startUncovered(); }},
                          {"qel850", [this] { return startDoubleCover(); }},
                          {"qel860", [this] { return startInsuredValue(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        service.grants.erase(c.procedure);
        ScriptedRun run = c.start();
        EXPECT_EQ(run.finish(), Response::Cancelled);
        EXPECT_EQ(errors.procedureName(), "");
    }
}

} // namespace

// A TEST_P body runs just for the parameter values its suite is instantiated with, so the fixture
// has to be named here.
ZEMO_ENGINES(ReportTest);

} // namespace screens
