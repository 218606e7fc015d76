/*
 * Lays the packed record structs of the fixture out as table definitions, with their fields, keys
 * and relations, and hands them to the data layer as a dictionary. Tables then binds one buffer
 * per table to a FileManager and links the managers through RelationManagers, so a test fills a
 * buffer and calls its manager to read or write. DataTest opens the dictionary on a database
 * before each test, builds a Tables over it, and takes both down in reverse order.
 */
#include "Fixture.h"

#include <cstddef>

using namespace platform;
using namespace platform::data;

namespace fixture {

// With one-byte packing the offsets are plain sums: 9 for CODE plus 41 for NAME puts FECHA at 50,
// and its 4 bytes put IMPORTE at 54. The definitions below repeat these numbers by hand, so a
// resized member stops the build here.
static_assert(offsetof(ParRecord, NAME) == 9 && offsetof(ParRecord, FECHA) == 50 &&
              offsetof(ParRecord, IMPORTE) == 54);
static_assert(offsetof(ChiRecord, LINE) == 9 && offsetof(ChiRecord, TEXTO) == 14 &&
              offsetof(ChiRecord, REF) == 9015);
static_assert(offsetof(RefRecord, LABEL) == 7);

// Fields stand in the order of ParField and keys in the order of ParKey, because both are picked
// by those enumerators; reorder them together.
const TableDef PAR{
    "PAR",
    "parents",
    sizeof(ParRecord),
    {{"CODE", FieldType::Text, 0, 9, 1},
     {"NAME", FieldType::Text, 9, 41, 2},
     {"FECHA", FieldType::Date, 50, 4, 3},
     {"IMPORTE", FieldType::Real, 54, 8, 4}},
    {{"PARKEY", {ParCode}, true}, {"PARNAME", {ParName}, false}, {"PARFECHA", {ParFecha}, false}}};

const TableDef CHI{"CHI",
                   "children",
                   sizeof(ChiRecord),
                   {{"CODE", FieldType::Text, 0, 9, 1},
                    {"LINE", FieldType::Text, 9, 5, 2},
                    {"TEXTO", FieldType::Text, 14, 9001, 3},
                    {"REF", FieldType::Text, 9015, 7, 4}},
                   {{"CHIKEY", {ChiCode, ChiLine}, true}, {"CHIREF", {ChiRef}, false}}};

const TableDef REF{"REF",
                   "lookup",
                   sizeof(RefRecord),
                   {{"REF", FieldType::Text, 0, 7, 1}, {"LABEL", FieldType::Text, 7, 21, 2}},
                   {{"REFKEY", {RefRef}, true}}};

const RelationDef ParChi{&PAR, &CHI, {{ParCode, ChiCode}}, OnDelete::Refuse};
const RelationDef RefChi{&REF, &CHI, {{RefRef, ChiRef}}, OnDelete::Keep};

const Dictionary& dictionary(int version) {
    static const Dictionary first{1, {&PAR, &CHI, &REF}, {&ParChi, &RefChi}, "schema_version", "audit_trail"};
    static const Dictionary second{
        2, {&PAR, &CHI, &REF}, {&ParChi, &RefChi}, "schema_version", "audit_trail"};
    return version == 1 ? first : second;
}

// The buffers are declared before the managers that receive their addresses. The reporter is
// declared after them, so it is attached in the body, once it has been constructed.
Tables::Tables(Database& database)
    : parFile(database, PAR, &par), chiFile(database, CHI, &chi), refFile(database, REF, &ref),
      parRelate(parFile), chiRelate(chiFile), refRelate(refFile) {
    parRelate.addRelation(ParChi, chiRelate);
    refRelate.addRelation(RefChi, chiRelate);
    for (FileManager* file : {&parFile, &chiFile, &refFile})
        file->setErrors(&reporter);
}

// Leaves the manager on the new record, so a test can take its identity or update it without a
// fetch. A failed assertion returns from this helper only; the calling test runs on.
void Tables::addPar(const std::string& code, const std::string& name, StoredDate date, double amount) {
    (void)parFile.primeRecord();
    setText(par.CODE, code);
    setText(par.NAME, name);
    par.FECHA = date;
    par.IMPORTE = amount;
    auto inserted = parFile.tryInsert();
    ASSERT_TRUE(inserted.ok()) << inserted.error().text;
}

void Tables::addChi(const std::string& code, const std::string& line, const std::string& refCode,
                    const std::string& utf8Text) {
    (void)chiFile.primeRecord();
    setText(chi.CODE, code);
    setText(chi.LINE, line);
    setText(chi.REF, refCode);
    setText(chi.TEXTO, utf8Text);
    auto inserted = chiFile.tryInsert();
    ASSERT_TRUE(inserted.ok()) << inserted.error().text;
}

void Tables::addRef(const std::string& refCode, const std::string& label) {
    (void)refFile.primeRecord();
    setText(ref.REF, refCode);
    setText(ref.LABEL, label);
    auto inserted = refFile.tryInsert();
    ASSERT_TRUE(inserted.ok()) << inserted.error().text;
}

void DataTest::SetUp() {
    EngineTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that call, so it is checked
    // again before a database is opened.
    if (IsSkipped() || HasFatalFailure())
        return;
    database = openDatabase();
    ASSERT_TRUE(database);
    tables = std::make_unique<Tables>(*database);
}

std::unique_ptr<Database> DataTest::openDatabase(int version) {
    auto opened = Database::open(url(), dictionary(version));
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().text);
    if (!opened.ok())
        return nullptr;
    return std::move(opened.value());
}

void DataTest::TearDown() {
    // The managers in Tables were built on the database, so they go before it.
    tables.reset();
    database.reset();
    EngineTest::TearDown();
}

} // namespace fixture
