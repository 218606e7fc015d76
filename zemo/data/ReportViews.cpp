/*
 * Builds the views behind the four reports and counts expiring policies for a one-line summary.
 * The report limits hold references to the thread's ReportDates, so building and using a view
 * belong on the same thread. Cover by a policy is expressed by counting linked rows: the shared
 * helpers describe which links count, and each report compares that count with 0 or 1.
 */
#include "zemo/data/ReportViews.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/InForceTotals.h"
#include "libs/tarv/Keys.h"
#include "zemo/data/ReportDates.h"

namespace ZEMO {

namespace {

using platform::data::Comparison;
using platform::data::LinkedRows;
using Side = LinkedRows::Side;

// Carries the address of the date, not a copy, so the date must outlive every view that is given
// the reference.
platform::FieldRef dateRef(platform::StoredDate& date) {
    return {platform::FieldType::Date, &date, sizeof date};
}

// Limits on a policy's dates that keep it in force on the report date.
std::vector<LinkedRows::Bound> inForce(Side side) {
    // Both ends are included: a policy that starts or expires on the report date is in force. The
    // side tells where POL stands: Linked when it is the linked table, Through when it is reached
    // from a link.
    platform::StoredDate& date = reportDates().date;
    return {{{side, Fields::POL::F_INICIO}, Comparison::AtMost, dateRef(date)},
            {{side, Fields::POL::F_VENCE}, Comparison::AtLeast, dateRef(date)}};
}

// The same two limits as inForce, but set on a table of the view itself; a change to one needs the
// same change in the other.
void boundInForce(platform::data::ViewManager& view, std::size_t policyTable) {
    platform::StoredDate& date = reportDates().date;
    view.addBound(policyTable, Fields::POL::F_INICIO, Comparison::AtMost, dateRef(date));
    view.addBound(policyTable, Fields::POL::F_VENCE, Comparison::AtLeast, dateRef(date));
}

// The links of each policy row.
LinkedRows linksOfPolicy() {
    return {.table = &Access::PMQ.get(),
            .links = {{{Side::Linked, Fields::PMQ::NRO_POLIZA}, Fields::POL::NRO_POLIZA}}};
}

// The links of the machine in the view row's field `machineField` whose policy is in force.
LinkedRows linksInForce(std::size_t machineField) {
    // From a machine to its PMQ rows, and from each of those by policy number to POL, where the
    // date limits are tested.
    return {.table = &Access::PMQ.get(),
            .links = {{{Side::Linked, Fields::PMQ::NRO_MAQUINA}, machineField}},
            .through = &Access::POL.get(),
            .throughKey = &Keys::POL::POLLLAVE.get(),
            .throughFields = {Fields::PMQ::NRO_POLIZA},
            .bounds = inForce(Side::Through)};
}

// Adds two columns, count and then sum, so it is called after the plain fields to keep them first
// in the row.
void addPolicyTotals(platform::data::ViewManager& view) {
    view.addCount(linksOfPolicy());
    view.addSum(linksOfPolicy(), {Side::Linked, Fields::PMQ::VALOR});
}

} // namespace

platform::Result<ExpiryCounts> countExpiries(platform::StoredDate date) {
    ExpiryCounts counts;
    // Pairs each band with the counter it fills. The Within60 and Within90 bands are not counted.
    for (auto [band, into] :
         {std::pair{ExpiryBand::Within30, &counts.soon}, {ExpiryBand::Expired, &counts.expired}}) {
        // The bounds below point into this span, so it is declared before the view and lives until
        // the count is done.
        DateSpan span = bandDates(band, date);
        platform::data::ViewManager policies(Access::POL.get());
        policies.setOrder(Keys::POL::POLLLAVE1);
        policies.addBound(0, Fields::POL::F_VENCE, Comparison::AtLeast, dateRef(span.from));
        policies.addBound(0, Fields::POL::F_VENCE, Comparison::AtMost, dateRef(span.to));
        auto counted = policies.count();
        // The first failure ends the call, and a count already made is dropped with it.
        if (!counted)
            return counted.error();
        *into = counted.value();
    }
    return counts;
}

// Singular is used for exactly 1, so zero reads "0 vencidas". The literal is split after "\xED"
// because the "a" that follows is a hex digit and would be taken into the escape.
std::string expirySummary(const ExpiryCounts& counts) {
    auto number = [](std::int64_t count) { return std::to_string(count); };
    // Windows-1252: "\xF3" is "ó", "\xED" is "í".
    std::string text = number(counts.soon) + (counts.soon == 1 ? " p\xF3liza vence" : " p\xF3lizas vencen") +
                       " en los pr\xF3ximos 30 d\xED" + "as; " + number(counts.expired) +
                       (counts.expired == 1 ? " vencida" : " vencidas");
    return text;
}

ListViewSet expiryReportViews() {
    auto policies = std::make_unique<platform::data::ViewManager>(Access::POL.get());
    for (std::size_t field : {Fields::POL::NRO_POLIZA, Fields::POL::F_VENCE, Fields::POL::CORREDOR,
                              Fields::POL::CIA_SEGUROS, Fields::POL::TIPO_POLIZA})
        policies->addField(0, field);
    addPolicyTotals(*policies);
    // A reference on purpose: the bounds point at the thread's own band, so the view follows the
    // band being listed. A local copy would be gone once this function returns.
    DateSpan& band = reportDates().band;
    policies->addBound(0, Fields::POL::F_VENCE, Comparison::AtLeast, dateRef(band.from));
    policies->addBound(0, Fields::POL::F_VENCE, Comparison::AtMost, dateRef(band.to));
    ListViewSet views;
    views.push_back(std::move(policies));
    return views;
}

ListViewSet uncoveredReportViews() {
    auto machines = std::make_unique<platform::data::ViewManager>(Access::MAQ.get());
    for (std::size_t field : {Fields::MAQ::NRO_MAQUINA, Fields::MAQ::DESCRIPCION, Fields::MAQ::F_ADQUIRI,
                              Fields::MAQ::VALOR, Fields::MAQ::AREA})
        machines->addField(0, field);
    // At most 0 covering links, that is none. A machine with one expired and one current policy
    // has a count of 1 and is left out.
    machines->addFilter(linksInForce(Fields::MAQ::NRO_MAQUINA), Comparison::AtMost, 0);
    ListViewSet views;
    views.push_back(std::move(machines));
    return views;
}

ListViewSet doubleCoverReportViews() {
    auto links = std::make_unique<platform::data::ViewManager>(Access::PMQ.get());
    std::size_t const machine =
        links->addJoin(Access::MAQ.get(), Keys::MAQ::MAQLLAVE, {Fields::PMQ::NRO_MAQUINA});
    std::size_t const policy =
        links->addJoin(Access::POL.get(), Keys::POL::POLLLAVE, {Fields::PMQ::NRO_POLIZA});
    links->addField(0, Fields::PMQ::NRO_MAQUINA);
    links->addField(machine, Fields::MAQ::DESCRIPCION);
    links->addField(0, Fields::PMQ::NRO_POLIZA);
    links->addField(policy, Fields::POL::F_INICIO);
    links->addField(policy, Fields::POL::F_VENCE);
    links->addField(policy, Fields::POL::CIA_SEGUROS);
    links->addField(0, Fields::PMQ::VALOR);
    // Joined field, apart from PMQ:NRO_MAQUINA in the first column, which is filled even when the
    // machine is missing.
    links->addField(machine, Fields::MAQ::NRO_MAQUINA);
    // The link's own policy in force: a missing policy is not. Written as a filter rather than as
    // bounds on the joined policy, so the engine keeps walking the links in machine order instead of
    // turning the outer join round and sorting.
    links->addFilter({.table = &Access::POL.get(),
                      .links = {{{Side::Linked, Fields::POL::NRO_POLIZA}, Fields::PMQ::NRO_POLIZA}},
                      .bounds = inForce(Side::Linked)},
                     Comparison::AtLeast, 1);
    LinkedRows others = linksInForce(Fields::PMQ::NRO_MAQUINA);
    // Without this each link in force would count itself and pass. With links A and B in force and
    // C expired, A finds B and B finds A, while C already fails the filter above.
    others.otherThanOwnRow = true;
    links->addFilter(std::move(others), Comparison::AtLeast, 1);
    ListViewSet views;
    views.push_back(std::move(links));
    return views;
}

ListViewSet insuredValueReportViews() {
    auto policies = std::make_unique<platform::data::ViewManager>(Access::POL.get());
    for (std::size_t field : {Fields::POL::NRO_POLIZA, Fields::POL::F_INICIO, Fields::POL::F_VENCE,
                              Fields::POL::CIA_SEGUROS, Fields::POL::TIPO_POLIZA})
        policies->addField(0, field);
    addPolicyTotals(*policies);
    // Table 0 is POL itself, so the limits drop whole policies; the totals still count all links
    // of those that remain.
    boundInForce(*policies, 0);

    auto companies = std::make_unique<platform::data::ViewManager>(Access::CSG.get());
    companies->addField(0, Fields::CSG::CIA_SEGUROS);
    companies->addField(0, Fields::CSG::RAZON_SOCIAL);
    // The company's totals on the date: its last row of totals at or before it, kept by the data
    // layer (TARV::inForceTotals), so a page costs three seeks a company however many policies it has.
    LinkedRows const totals{
        .table = &TARV::inForceTotalsFile(),
        .links = {{{Side::Linked, Fields::CSGVIG::CIA_SEGUROS}, Fields::CSG::TERCERO}},
        .bounds = {{{Side::Linked, Fields::CSGVIG::DESDE}, Comparison::AtMost, dateRef(reportDates().date)}}};
    // Takes the last row in key order that starts on or before the date: with rows from day 100
    // and day 200, a report for day 150 reads the first. The three totals share the same link and
    // limit, so they come from one row. The company is matched by its partner code, CSG:TERCERO.
    for (std::size_t total : {Fields::CSGVIG::POLIZAS, Fields::CSGVIG::EQUIPOS, Fields::CSGVIG::VALOR})
        companies->addLast(totals, {Side::Linked, total}, Keys::CSGVIG::CSGVIGLLAVE);

    ListViewSet views;
    views.push_back(std::move(policies));
    views.push_back(std::move(companies));
    return views;
}

} // namespace ZEMO
