/*
 * Describes three coverage reports as constant data, one namespace each, which the setups at the
 * end gather and the constructors pass to ReportWindow. Each setup names the tables, the lists
 * with their sort orders and columns, and the secured controls. No range or limit appears in the
 * sort orders, so the rules on the report date and on the number of policies are not stated here.
 * Columns are referred to by their position in `fields`, counted from 0, so the order of those
 * arrays matters.
 */
#include "zemo/windows/CoverageReports.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

using platform::FieldType;

namespace uncovered {

constexpr TableUse tables[] = {{TARV::TableId::MAQ}, {TARV::TableId::PMQ}, {TARV::TableId::POL}};
constexpr std::string_view fields[] = {"MAQ:NRO_MAQUINA", "MAQ:DESCRIPCION", "MAQ:F_ADQUIRI", "MAQ:VALOR",
                                       "MAQ:AREA"};
// A single order without a tab: the list stays in machine number order, and the entry control
// moves within it by the same field.
constexpr SortSetup orders[] = {{.key = Keys::MAQ::MAQLLAVE,
                                 .locator = LocatorKind::Entry,
                                 .locatorControl = "?MAQ:NRO_MAQUINA",
                                 .locatorField = "MAQ:NRO_MAQUINA"}};
constexpr ListSetup lists[] = {
    {.control = "?BROWSE:1", .table = TARV::TableId::MAQ, .orders = orders, .fields = fields}};
constexpr std::string_view secured[] = {"?REP:FECHA", "?MAQ:NRO_MAQUINA", "?Print", "?Close", "?Help"};

} // namespace uncovered

namespace doubled {

constexpr TableUse tables[] = {{TARV::TableId::PMQ, true}};
// The positions are used below: 1 is the machine's description and 7 its number as read from MAQ.
// A column inserted before either of them means changing `machineColumns` and `key` too.
constexpr std::string_view fields[] = {"PMQ:NRO_MAQUINA", "MAQ:DESCRIPCION", "PMQ:NRO_POLIZA",
                                       "POL:F_INICIO",    "POL:F_VENCE",     "POL:CIA_SEGUROS",
                                       "PMQ:VALOR",       "MAQ:NRO_MAQUINA"};
// The locator works on the link's own machine number, which is filled even when the MAQ record is
// missing and MAQ:NRO_MAQUINA is blank.
constexpr SortSetup orders[] = {{.key = Keys::PMQ::PMQLLAVE1,
                                 .locator = LocatorKind::Entry,
                                 .locatorControl = "?PMQ:NRO_MAQUINA",
                                 .locatorField = "PMQ:NRO_MAQUINA"}};
// MAQ:NRO_MAQUINA (row value 7) is blank exactly when the machine is missing; its description is
// then shown blank.
constexpr std::size_t machineColumns[] = {1};
constexpr ListSetup lists[] = {{.control = "?BROWSE:1",
                                .table = TARV::TableId::PMQ,
                                .orders = orders,
                                .fields = fields,
                                .outerJoin = OuterJoinValues{.key = 7, .shown = machineColumns}}};
constexpr std::string_view secured[] = {"?REP:FECHA", "?PMQ:NRO_MAQUINA", "?Print", "?Close", "?Help"};

} // namespace doubled

namespace insured {

constexpr TableUse tables[] = {{TARV::TableId::POL}, {TARV::TableId::PMQ}, {TARV::TableId::CSG}};
constexpr std::string_view policyFields[] = {"POL:NRO_POLIZA", "POL:F_INICIO", "POL:F_VENCE",
                                             "POL:CIA_SEGUROS", "POL:TIPO_POLIZA"};
// Values a row carries beyond its table fields: the number of machines as a whole number and their
// insured value as a real one.
constexpr FieldType policyTotals[] = {FieldType::Long, FieldType::Real};
constexpr SortSetup policyOrders[] = {{.key = Keys::POL::POLLLAVE,
                                       .locator = LocatorKind::Entry,
                                       .locatorControl = "?POL:NRO_POLIZA",
                                       .locatorField = "POL:NRO_POLIZA"}};
constexpr std::string_view companyFields[] = {"CSG:CIA_SEGUROS", "CSG:RAZON_SOCIAL"};
// Has one Long more than the policy list's totals, so the two arrays cannot stand in for each
// other.
constexpr FieldType companyTotals[] = {FieldType::Long, FieldType::Long, FieldType::Real};
constexpr SortSetup companyOrders[] = {{.key = Keys::CSG::CSGLLAVE,
                                        .locator = LocatorKind::Entry,
                                        .locatorControl = "?CSG:CIA_SEGUROS",
                                        .locatorField = "CSG:CIA_SEGUROS"}};
// Two independent lists, each with its own table, order, columns and totals; neither is ranged on
// the other, so moving in the policies does not narrow the companies.
constexpr ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::POL,
     .orders = policyOrders,
     .fields = policyFields,
     .totals = policyTotals},
    {.control = "?LIST",
     .table = TARV::TableId::CSG,
     .orders = companyOrders,
     .fields = companyFields,
     .totals = companyTotals},
};
constexpr std::string_view secured[] = {"?REP:FECHA", "?POL:NRO_POLIZA", "?CSG:CIA_SEGUROS",
                                        "?Print",     "?Close",          "?Help"};

} // namespace insured

} // namespace

const BrowseSetup UncoveredReport::setup{
    .procedure = "qel840",
    .tables = uncovered::tables,
    .lists = uncovered::lists,
    .secured = uncovered::secured,
};

const BrowseSetup DoubleCoverReport::setup{
    .procedure = "qel850",
    .tables = doubled::tables,
    .lists = doubled::lists,
    .secured = doubled::secured,
};

const BrowseSetup InsuredValueReport::setup{
    .procedure = "qel860",
    .tables = insured::tables,
    .lists = insured::lists,
    .secured = insured::secured,
};

} // namespace ZEMO
