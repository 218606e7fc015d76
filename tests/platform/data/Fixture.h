#pragma once

#include "platform/core/StoredDate.h"
#include "platform/data/Database.h"
#include "platform/data/FileManager.h"
#include "platform/data/RelationManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FieldText.h"
#include "tests/support/RecordingReporter.h"

#include <cstddef>
#include <memory>
#include <string>

namespace fixture {

// A small dictionary of three tables: parents (PAR), their children (CHI, with a long text) and a
// lookup table the children join to (REF). Deleting a parent with children is refused; REF only
// serves the join.
#pragma pack(push, 1)
struct ParRecord {
    char CODE[9];
    char NAME[41];
    platform::StoredDate FECHA;
    double IMPORTE;
};
struct ChiRecord {
    char CODE[9];
    char LINE[5];
    char TEXTO[9001];
    char REF[7];
};
struct RefRecord {
    char REF[7];
    char LABEL[21];
};
#pragma pack(pop)

enum ParField : std::size_t { ParCode, ParName, ParFecha, ParImporte };
enum ChiField : std::size_t { ChiCode, ChiLine, ChiTexto, ChiRef };
enum RefField : std::size_t { RefRef, RefLabel };
enum ParKey : std::size_t { ParByCode, ParByName, ParByFecha };
enum ChiKey : std::size_t { ChiByCodeLine, ChiByRef };

extern const platform::data::TableDef PAR;
extern const platform::data::TableDef CHI;
extern const platform::data::TableDef REF;
extern const platform::data::RelationDef ParChi;
extern const platform::data::RelationDef RefChi;
const platform::data::Dictionary& dictionary(int version = 1);

using test_support::engineName;
using test_support::RecordingReporter;
using test_support::setText;
using test_support::utf8;

// One thread's record buffers, FileManagers and RelationManagers over the fixture's tables.
struct Tables {
    explicit Tables(platform::data::Database& database);

    ParRecord par{};
    ChiRecord chi{};
    RefRecord ref{};
    platform::data::FileManager parFile;
    platform::data::FileManager chiFile;
    platform::data::FileManager refFile;
    platform::data::RelationManager parRelate;
    platform::data::RelationManager chiRelate;
    platform::data::RelationManager refRelate;
    RecordingReporter reporter;

    // Insert helpers for arranging data; they fail the test when the write fails.
    void addPar(const std::string& code, const std::string& name = "", platform::StoredDate date = {},
                double amount = 0);
    void addChi(const std::string& code, const std::string& line, const std::string& ref = "",
                const std::string& utf8Text = "");
    void addRef(const std::string& ref, const std::string& label);
};

// The fixture's dictionary opened on this test's own empty database, with one thread's tables over it.
class DataTest : public test_support::EngineTest {
protected:
    DataTest() : EngineTest("data") {}

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<platform::data::Database> openDatabase(int version = 1);

    std::unique_ptr<platform::data::Database> database;
    std::unique_ptr<Tables> tables;
};

} // namespace fixture
