/*
 * Builds a fixed set of sample records from constant lists and index arithmetic, so each run
 * produces the same data. The entry point first makes sure that the tables are empty, opens a
 * transaction, then runs the writing steps in order, from catalogues to links. The steps share one
 * Writer, which turns field names and texts into a record, inserts it and counts it. Later steps
 * recompute policy numbers from the index instead of looking them up, so the helpers for dates and
 * numbers must give the same answer throughout.
 */
#include "libs/tarv/DemoData.h"

#include "libs/tarv/Catalog.h"
#include "libs/tarv/FieldText.h"
#include "platform/data/Transaction.h"
#include "platform/data/ViewManager.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace TARV {

namespace {

using Values = std::initializer_list<std::pair<std::string_view, std::string>>;

// Writes records given as field names and texts in the form data files use.
class Writer {
public:
    // Fills the table's own record buffer and inserts from it, so whatever the buffer held before
    // is lost. The first unknown name, refused text or failed insert ends the call, and the record
    // is not counted.
    platform::Result<void> add(TableId id, Values values) {
        const TableEntry& entry = table(id);
        // Clears what the previous record left behind. Fields the caller does not name stay zero:
        // the machine records, for example, never name GRUPO.
        std::memset(entry.record(), 0, entry.definition->recordSize);
        for (const auto& [name, text] : values) {
            const platform::data::FieldDef* field = findFieldDef(*entry.definition, name);
            if (!field) {
                return platform::makeError(platform::ErrorCategory::Internal,
                                           "Campo desconocido en los datos de demostración: " +
                                               std::string(name));
            }
            // Texts go through the same conversion as data files, so the UTF-8 literals here are
            // turned into Windows-1252 and checked against the field's size.
            if (auto stored = storeFieldText(fieldRef(entry, *field), text); !stored)
                return stored;
        }
        if (auto inserted = entry.access().tryInsert(); !inserted)
            return inserted;
        ++m_written;
        return {};
    }

    std::size_t written() const { return m_written; }

private:
    std::size_t m_written = 0;
};

// A code with its name. The policy types and entry classes use the same shape, so one kind of loop
// serves these lists.
struct Partner {
    const char* code;
    const char* name;
};

// Each code is written to PRO as TERCERO and again to CRR as CORREDOR and TERCERO, so it must fit
// all of those fields.
constexpr std::array<Partner, 5> brokers{{
    {"860524654", "Corredores Asociados del Valle S.A."},
    {"890312778", "Asesores de Seguros Andinos Ltda."},
    {"800199345", "Intermediarios Técnicos de Riesgos"},
    {"830071256", "Bolívar & Mendoza Corredores"},
    {"900457812", "Protección Industrial Corredores S.A.S."},
}};

// These codes also go to two tables, PRO and CSG, and policies pick from this list by position:
// reordering it changes which company each policy gets.
constexpr std::array<Partner, 6> insurers{{
    {"860002184", "Aseguradora Colonial S.A."},
    {"860009578", "Seguros La Equidad del Norte"},
    {"860037013", "Compañía Andina de Seguros"},
    {"891700037", "Previsora Industrial S.A."},
    {"860039988", "Mundial de Riesgos Generales"},
    {"860026182", "Seguros Cóndor S.A."},
}};

constexpr std::array<Partner, 2> suppliers{{
    {"900123001", "Maquinaria Pesada del Caribe S.A."},
    {"800654321", "Equipos y Grúas de Antioquia"},
}};

constexpr std::array<Partner, 6> policyTypes{{
    {"TRDM", "Todo riesgo daño material"},
    {"RCEX", "Responsabilidad civil extracontractual"},
    {"ROMQ", "Rotura de maquinaria"},
    {"SUST", "Sustracción con violencia"},
    {"TRAN", "Transporte de mercancías"},
    {"INCE", "Incendio y líneas aliadas"},
}};

constexpr std::array<Partner, 6> classes{{
    {"A001", "Aviso de siniestro"},
    {"A002", "Endoso de inclusión de equipo"},
    {"A003", "Endoso de exclusión de equipo"},
    {"A004", "Ajuste de prima"},
    {"A005", "Renovación"},
    {"A006", "Observación general"},
}};

// One row of the machine list. The value is a double because it goes through plainNumber and is
// also scaled for the links.
struct Machine {
    const char* number;
    const char* description;
    const char* make;
    const char* model;
    double value;
};

// The last machine's number has 15 characters: a link keeps only its first 12.
constexpr std::array<Machine, 30> machines{{
    {"EQ-0001", "Excavadora hidráulica 20 t", "Caterpillar", "320 GC", 685000000},
    {"EQ-0002", "Retroexcavadora 4x4", "JCB", "3CX", 342000000},
    {"EQ-0003", "Cargador frontal 3 m3", "Komatsu", "WA320", 598000000},
    {"EQ-0004", "Motoniveladora 140 hp", "John Deere", "670G", 720000000},
    {"EQ-0005", "Vibrocompactador de rodillo 10 t", "Dynapac", "CA2500", 410000000},
    {"EQ-0006", "Volqueta doble troque 15 m3", "Kenworth", "T800", 465000000},
    {"EQ-0007", "Grúa telescópica 50 t", "Liebherr", "LTM1050", 1850000000},
    {"EQ-0008", "Montacargas diésel 3 t", "Toyota", "8FD30", 128000000},
    {"EQ-0009", "Planta eléctrica 250 kVA", "Cummins", "C250D6", 195000000},
    {"EQ-0010", "Compresor de aire 185 cfm", "Atlas Copco", "XAS185", 87000000},
    {"EQ-0011", "Bulldozer de orugas", "Caterpillar", "D6", 1320000000},
    {"EQ-0012", "Mezcladora de concreto 1 m3", "Putzmeister", "M760", 96000000},
    {"EQ-0013", "Torre de iluminación móvil", "Generac", "MLT6", 42000000},
    {"EQ-0014", "Minicargador", "Bobcat", "S570", 215000000},
    {"EQ-0015", "Tractor agrícola 90 hp", "Kubota", "M7060", 189000000},
    {"EQ-0016", "Excavadora sobre orugas 35 t", "Volvo", "EC350E", 1140000000},
    {"EQ-0017", "Camión grúa articulada", "Hino", "500 FC", 398000000},
    {"EQ-0018", "Perforadora neumática", "Sandvik", "DX800", 870000000},
    {"EQ-0019", "Pavimentadora de asfalto", "Vögele", "S1800", 1560000000},
    {"EQ-0020", "Fresadora de pavimento", "Wirtgen", "W 100", 1275000000},
    {"EQ-0021", "Manipulador telescópico", "Manitou", "MT1840", 356000000},
    {"EQ-0022", "Plataforma elevadora tijera", "Genie", "GS-3246", 78000000},
    {"EQ-0023", "Bomba de concreto estacionaria", "Schwing", "SP 500", 289000000},
    {"EQ-0024", "Martillo hidráulico", "Furukawa", "F22", 64000000},
    {"EQ-0025", "Rodillo neumático", "Hamm", "GRW 180", 377000000},
    {"EQ-0026", "Camión cisterna 10.000 l", "Navistar", "7600", 312000000},
    {"EQ-0027", "Planta trituradora móvil", "Metso", "LT106", 2450000000},
    {"EQ-0028", "Soldador de motor 400 A", "Lincoln", "R305", 36000000},
    {"EQ-0029", "Grupo electrógeno 60 kVA", "Perkins", "P65", 68000000},
    {"EXC-CAT336-0001", "Excavadora hidráulica 36 t", "Caterpillar", "336", 1480000000},
}};

// Locations in their documented form: department code, area code, then where in it.
constexpr std::array<const char*, 6> areas{"11 BOG Bodega sur", "05 MED Planta norte", "76 CAL Taller",
                                           "08 BAQ Puerto",     "68 BUC Planta sur",   "13 CTG Muelle 2"};

// Gives the yyyy-mm-dd form that storeFieldText expects. Nothing is checked here: a date that does
// not exist is refused when it is stored.
std::string date(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// Every fifth policy runs over the same dates as the one before, so the expiry order has ties.
std::size_t datesOf(std::size_t policy) {
    // Policies are counted from 0 here: index 4 borrows the dates of 3, and 9 those of 8. Year and
    // month must both be derived through this function, or the ties would break.
    return policy % 5 == 4 ? policy - 1 : policy;
}

int startYear(std::size_t policy) {
    // Even indexes start in 2025 and odd ones in 2026, after datesOf: index 4 counts as 3 and so
    // starts in 2026.
    return 2025 + static_cast<int>(datesOf(policy) % 2);
}

// The number carries the year the policy starts in.
std::string policyNumber(std::size_t index) {
    char text[24];
    // Index 0 gives POL-2025-01 and index 4 gives POL-2026-05. The last part comes from the index
    // alone, so numbers stay distinct even when two policies share their dates.
    std::snprintf(text, sizeof text, "POL-%04d-%02zu", startYear(index), index + 1);
    return text;
}

// Policies, entries and links all loop up to this count, which keeps the generated entries and
// links on policies that exist.
constexpr std::size_t policyCount = 20;

const std::string& longEntryText() {
    static const std::string text =
        "Siniestro reportado por el operador: durante la excavación de la zanja para la red de acueducto "
        "en la vereda El Rosal, el brazo de la excavadora golpeó una roca de gran tamaño que no aparecía en "
        "el estudio de suelos. El golpe fracturó el cilindro hidráulico del balancín y provocó una fuga de "
        "aceite de unos cuarenta litros. Se detuvo el equipo de inmediato, se contuvo el derrame con "
        "material "
        "absorbente y se informó a la aseguradora dentro de las 24 horas. El ajustador visitó la obra el día "
        "siguiente, tomó fotografías y pidió las cotizaciones de reparación del taller autorizado. Queda "
        "pendiente el informe técnico del fabricante sobre la causa de la fractura.";
    return text;
}

// Writes each broker and insurer twice: first as a partner in PRO, then in its own table with
// TERCERO holding the partner's code. Suppliers go to PRO only.
platform::Result<void> writeCatalogues(Writer& writer) {
    // Captured by reference and never restarted, so ID_TERCERO stays unique across the three
    // lists: brokers take 1 to 5, insurers 6 to 11 and suppliers 12 and 13.
    int serial = 1;
    auto addPartners = [&](const auto& list, std::string_view category) -> platform::Result<void> {
        for (const Partner& partner : list) {
            if (auto added = writer.add(TableId::PRO, {{"ID_TERCERO", std::to_string(serial++)},
                                                       {"TERCERO", partner.code},
                                                       {"NOMBRE", partner.name},
                                                       {"CATEGORIA", std::string(category)}});
                !added)
                return added;
        }
        return {};
    };
    if (auto added = addPartners(brokers, "CORR"); !added)
        return added;
    if (auto added = addPartners(insurers, "CIAS"); !added)
        return added;
    if (auto added = addPartners(suppliers, "PROV"); !added)
        return added;
    for (const Partner& broker : brokers) {
        if (auto added = writer.add(
                TableId::CRR,
                {{"CORREDOR", broker.code}, {"RAZON_SOCIAL", broker.name}, {"TERCERO", broker.code}});
            !added)
            return added;
    }
    for (const Partner& insurer : insurers) {
        if (auto added = writer.add(
                TableId::CSG,
                {{"CIA_SEGUROS", insurer.code}, {"RAZON_SOCIAL", insurer.name}, {"TERCERO", insurer.code}});
            !added)
            return added;
    }
    for (const Partner& type : policyTypes) {
        if (auto added = writer.add(TableId::TPZ, {{"TIPO_POLIZA", type.code}, {"DESCRIPCION", type.name}});
            !added)
            return added;
    }
    for (const Partner& entryClass : classes) {
        if (auto added =
                writer.add(TableId::IND, {{"INDICE", entryClass.code}, {"DESCRIPCION", entryClass.name}});
            !added)
            return added;
    }
    return {};
}

platform::Result<void> writeMachines(Writer& writer) {
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const Machine& machine = machines[i];
        // The remainder drives both year and month: machine 0 is dated 2012-01-10, machine 13 is
        // dated 2013-02-10. Day 10 exists in every month.
        const int year = 2012 + static_cast<int>(i % 12);
        // Serial numbers step by 37, from SN48213 to SN49286, so none repeats. VIDA_UTIL cycles
        // through 120, 132, 144, 156 and 168, and the areas repeat after six machines.
        if (auto added =
                writer.add(TableId::MAQ, {{"NRO_MAQUINA", machine.number},
                                          {"DESCRIPCION", machine.description},
                                          {"MARCA", machine.make},
                                          {"MODELO", machine.model},
                                          {"F_ADQUIRI", date(year, 1 + static_cast<int>(i % 12), 10)},
                                          {"VALOR", plainNumber(machine.value)},
                                          {"NRO_SERIE", "SN" + std::to_string(48213 + i * 37)},
                                          {"VIDA_UTIL", std::to_string(120 + (i % 5) * 12)},
                                          {"AREA", areas[i % areas.size()]}});
            !added)
            return added;
    }
    return {};
}

platform::Result<void> writePolicies(Writer& writer) {
    for (std::size_t i = 0; i < policyCount; ++i) {
        const int year = startYear(i);
        // Steps of five months reach all twelve before repeating. Index 3 gives 1 + 15 % 12 = 4,
        // and index 4 gives the same, so both run from 2026-04-01 to 2027-04-01.
        const int month = 1 + static_cast<int>((datesOf(i) * 5) % 12);
        // The i / 3 term shifts the company every three policies. Without it, i * 5 % 6 would tie
        // each policy type to one company; with it, type TRDM gets company 0 for policy 0 but
        // company 2 for policy 6.
        if (auto added =
                writer.add(TableId::POL, {{"NRO_POLIZA", policyNumber(i)},
                                          {"F_INICIO", date(year, month, 1)},
                                          {"F_VENCE", date(year + 1, month, 1)},
                                          {"CORREDOR", brokers[i % brokers.size()].code},
                                          {"CIA_SEGUROS", insurers[(i * 5 + i / 3) % insurers.size()].code},
                                          {"TIPO_POLIZA", policyTypes[i % policyTypes.size()].code}});
            !added)
            return added;
    }
    return {};
}

platform::Result<void> writeEntries(Writer& writer) {
    for (std::size_t i = 0; i < policyCount; ++i) {
        // Policies get one, two or three entries in turn, 39 in all.
        const std::size_t entries = 1 + i % 3;
        for (std::size_t e = 0; e < entries; ++e) {
            // Steps of two over six classes keep the classes of one policy different: policy index
            // 5 gets positions 5, 1 and 3, that is A006, A002 and A004.
            const Partner& entryClass = classes[(i + e * 2) % classes.size()];
            // Only the very first entry has the long text; the others are a short sentence made of
            // the class name and the policy number.
            std::string text = i == 0 && e == 0 ? longEntryText()
                                                : std::string(entryClass.name) +
                                                      " registrado para la póliza " + policyNumber(i) + ".";
            if (auto added = writer.add(TableId::PIN, {{"INDICE", entryClass.code},
                                                       {"NRO_POLIZA", policyNumber(i)},
                                                       {"TEXTO", std::move(text)}});
                !added)
                return added;
        }
    }
    return {};
}

platform::Result<void> writeLinks(Writer& writer) {
    // Takes the machine number by value, so shortening it leaves the caller's text alone.
    auto link = [&](std::string machine, std::string policy, double value) {
        // storeFieldText refuses a text that is too long instead of cutting it, so the cut is made
        // here: EXC-CAT336-0001 becomes EXC-CAT336-0.
        if (machine.size() > 12)
            machine.resize(12); // a link holds the first 12 characters of the machine number
        return writer.add(TableId::PMQ,
                          {{"NRO_MAQUINA", machine}, {"NRO_POLIZA", policy}, {"VALOR", plainNumber(value)}});
    };
    for (std::size_t i = 0; i < policyCount; ++i) {
        // Gives 1, 4, 3 and 2 links in turn, 50 over the twenty policies.
        const std::size_t count = 1 + (i * 3) % 4;
        for (std::size_t m = 0; m < count; ++m) {
            // Leaves out the last machine, which gets its own link below. Policy index 1 takes
            // positions 3, 10, 17 and 24; steps of 7 modulo 29 cannot meet within four links, so
            // no policy names a machine twice.
            const Machine& machine = machines[(i * 3 + m * 7) % (machines.size() - 1)];
            if (auto added = link(machine.number, policyNumber(i), machine.value * 0.9); !added)
                return added;
        }
    }
    // The machine whose number is longer than a link keeps: its link still shows it.
    if (auto added = link(machines.back().number, policyNumber(3), machines.back().value); !added)
        return added;
    // Links whose machine or policy is not on file: the lists show them with blank columns.
    if (auto added = link("EQ-0999", policyNumber(7), 55000000); !added)
        return added;
    // The machine is on file here, but the policy is not: startYear gives no year but 2025 and
    // 2026.
    if (auto added = link("EQ-0002", "POL-2019-99", 120000000); !added)
        return added;
    return {};
}

} // namespace

// Asks each table for a page of one row in the order of its first key and stops at the first row
// found. A failed read is returned as an error, so it can't be mistaken for an empty table.
platform::Result<bool> holdsData() {
    for (const TableEntry& entry : tables()) {
        platform::data::ViewManager view(entry.access());
        (void)view.addField(0, 0);
        view.setOrder(entry.definition->key(0));
        auto read = view.firstPage(1);
        if (!read)
            return read.error();
        if (!view.page().empty())
            return true;
    }
    return false;
}

// The check comes before the transaction begins, so a refusal writes nothing. A failure in any
// step returns before the commit.
platform::Result<std::size_t> fillDemoData() {
    auto full = holdsData();
    if (!full)
        return full.error();
    if (full.value()) {
        return platform::makeError(
            platform::ErrorCategory::Denied,
            "La base de datos ya tiene datos; no se cargaron los datos de demostración.");
    }
    // The transaction is begun on the connection of POL and covers what is written over that one,
    // so the other tables' writes must use it too.
    auto connection = table(TableId::POL).access().connection();
    if (!connection)
        return connection.error();
    auto transaction = platform::data::Transaction::begin(*connection.value());
    if (!transaction)
        return transaction.error();
    Writer writer;
    // Runs in this order, so partners, types, machines and policies are in place before the
    // entries and links that name them. The first failure ends the loop.
    for (auto step : {writeCatalogues, writeMachines, writePolicies, writeEntries, writeLinks}) {
        if (auto written = step(writer); !written)
            return written.error();
    }
    if (auto committed = transaction.value().commit(); !committed)
        return committed.error();
    // Reached only after the commit, with 178 records: 36 in the catalogues, 30 machines, 20
    // policies, 39 entries and 53 links.
    return writer.written();
}

} // namespace TARV
