/*
 * Checks the descriptions of tables, keys and relations against written-out expectations and
 * against the memory layout of the records they describe. It also checks which globals belong to a
 * thread and which to the process, by starting a second thread and comparing what it sees with
 * what the main thread set. The tests work on the definitions and global buffers alone and open no
 * database themselves.
 */
#include "libs/tarv/Catalog.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "libs/tarv/SecurityGlobals.h"
#include "libs/tarv/Tables.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using platform::data::OnDelete;

// Every field's number is its place, no two fields overlap and the last one ends the record, so a
// field definition cannot point past its buffer or into a neighbour.
TEST(Dictionary, FieldsTileTheirRecordsInNumberOrder) {
    for (const TARV::TableEntry& entry : TARV::tables()) {
        const auto& table = *entry.definition;
        // Holds where the next field has to begin: after a first field of 17 bytes, the second
        // must have offset 17. A gap and an overlap both break the equality.
        std::size_t end = 0;
        for (std::size_t i = 0; i < table.fields.size(); ++i) {
            const auto& field = table.fields[i];
            SCOPED_TRACE(std::string(table.prefix) + ":" + std::string(field.name));
            // Numbers count from 1, while positions in the list count from 0.
            EXPECT_EQ(field.number, static_cast<int>(i) + 1);
            EXPECT_EQ(field.offset, end);
            end = field.offset + field.size;
        }
        // Padding after the last field would fail here, so the records have to be packed.
        EXPECT_EQ(end, table.recordSize) << table.prefix;
    }
}

TEST(Dictionary, KeysHaveTheirComponentsInOrder) {
    struct Case {
        TARV::KeyRef key;
        const char* name;
        std::vector<std::string> components;
    };
    // The four numbered POL keys end in NRO_POLIZA, which is unique, so policies that share an
    // expiry date or a broker still have a definite order.
    const std::vector<Case> cases{
        {Keys::POL::POLLLAVE, "POLLLAVE", {"NRO_POLIZA"}},
        {Keys::POL::POLLLAVE1, "POLLLAVE1", {"F_VENCE", "NRO_POLIZA"}},
        {Keys::POL::POLLLAVE2, "POLLLAVE2", {"CORREDOR", "NRO_POLIZA"}},
        {Keys::POL::POLLLAVE3, "POLLLAVE3", {"CIA_SEGUROS", "NRO_POLIZA"}},
        {Keys::POL::POLLLAVE4, "POLLLAVE4", {"TIPO_POLIZA", "NRO_POLIZA"}},
        {Keys::PIN::PINLLAVE1, "PINLLAVE1", {"NRO_POLIZA", "INDICE"}},
        {Keys::PMQ::PMQLLAVE, "PMQLLAVE", {"NRO_POLIZA", "NRO_MAQUINA"}},
        {Keys::PMQ::PMQLLAVE1, "PMQLLAVE1", {"NRO_MAQUINA", "NRO_POLIZA"}},
        {Keys::MAQ::MAQLLAVE, "MAQLLAVE", {"NRO_MAQUINA"}},
        {Keys::MAQ::MAQLLAVE3, "MAQLLAVE3", {"DESCRIPCION", "NRO_MAQUINA"}},
        {Keys::PRO::PROLLAVE, "PROLLAVE", {"TERCERO"}},
    };
    for (const Case& c : cases) {
        const platform::data::KeyDef& key = c.key;
        EXPECT_EQ(key.name, c.name);
        // A key stores its components as field indexes, so they are turned into names through the
        // key's own table before the comparison.
        std::vector<std::string> names;
        for (std::size_t component : key.components)
            names.emplace_back(c.key.table->field(component).name);
        EXPECT_EQ(names, c.components) << c.name;
    }
}

TEST(Dictionary, RelationsLinkTheirFieldsAndGuardTheParents) {
    struct Case {
        const platform::data::RelationDef* relation;
        const char* parentField;
        const char* childField;
        OnDelete onDelete;
    };
    // Under Refuse, a parent that still has children cannot be deleted, such as a policy with
    // links. MAQ_PMQ is the one relation here with Keep.
    const std::vector<Case> cases{
        {&TARV::Tables::POL_PMQ, "NRO_POLIZA", "NRO_POLIZA", OnDelete::Refuse},
        {&TARV::Tables::MAQ_PMQ, "NRO_MAQUINA", "NRO_MAQUINA", OnDelete::Keep},
        {&TARV::Tables::POL_PIN, "NRO_POLIZA", "NRO_POLIZA", OnDelete::Refuse},
        {&TARV::Tables::TPZ_POL, "TIPO_POLIZA", "TIPO_POLIZA", OnDelete::Refuse},
        {&TARV::Tables::IND_PIN, "INDICE", "INDICE", OnDelete::Refuse},
    };
    for (const Case& c : cases) {
        // The first link is read below, so its existence has to be certain. In a link, first is a
        // field of the parent and second one of the child.
        ASSERT_EQ(c.relation->links.size(), 1u);
        EXPECT_EQ(c.relation->parent->field(c.relation->links[0].first).name, c.parentField);
        EXPECT_EQ(c.relation->child->field(c.relation->links[0].second).name, c.childField);
        EXPECT_EQ(c.relation->onDelete, c.onDelete);
    }
}

TEST(Dictionary, FindsFieldsOfThisThreadsBuffers) {
    auto number = TARV::findField("POL:NRO_POLIZA");
    ASSERT_TRUE(number.ok());
    EXPECT_EQ(number->address, static_cast<void*>(POL.NRO_POLIZA));
    EXPECT_EQ(number->size, 17u);
    EXPECT_EQ(number->type, platform::FieldType::Text);

    auto value = TARV::findField("PMQ:VALOR");
    ASSERT_TRUE(value.ok());
    // VALOR lies 30 bytes into the record, which is no multiple of 8, so its address is computed
    // from the start of the record instead of taken from the field.
    EXPECT_EQ(value->address, static_cast<void*>(reinterpret_cast<char*>(&PMQ) + 30));
    EXPECT_EQ(value->type, platform::FieldType::Real);

    // The main thread waits in join(), so both threads' buffers exist at the same time and
    // different addresses really mean separate records.
    std::thread([&] {
        auto other = TARV::findField("POL:NRO_POLIZA");
        ASSERT_TRUE(other.ok());
        EXPECT_EQ(other->address, static_cast<void*>(POL.NRO_POLIZA));
        EXPECT_NE(other->address, number->address);
    }).join();

    // The last name shows that the prefix is matched with its case, unlike the field names in a
    // CSV header.
    for (const char* missing : {"POL:NO_EXISTE", "XYZ:NRO_POLIZA", "NRO_POLIZA", "pol:NRO_POLIZA"}) {
        auto found = TARV::findField(missing);
        ASSERT_FALSE(found.ok()) << missing;
        EXPECT_EQ(found.error().category, platform::ErrorCategory::NotFound);
    }
}

TEST(Globals, RecordsAndRequestsArePerThreadAndSecurityPerProcess) {
    // Each global gets a value other than its initial one, so that the new thread's view tells a
    // fresh copy from a shared one.
    std::strcpy(POL.NRO_POLIZA, "MAIN");
    GlobalRequest = platform::Request::Change;
    GlobalResponse = platform::Response::Completed;
    VCRRequest = 7;
    GAX::A_ADI = 1;
    GAX::PROCESO = "qel010";

    std::string seenPolicy;
    platform::Request seenRequest{};
    platform::Response seenResponse{};
    // Starting at -1 shows that the 0 and 1 expected below were really read in the thread.
    int seenVcr = -1;
    int seenRight = -1;
    std::string seenProcess;
    std::thread([&] {
        seenPolicy = POL.NRO_POLIZA;
        seenRequest = GlobalRequest;
        seenResponse = GlobalResponse;
        seenVcr = VCRRequest;
        seenRight = GAX::A_ADI;
        seenProcess = std::string(GAX::PROCESO.view());
        // These writes go the other way: the main thread must still find MAIN and Change after the
        // join.
        std::strcpy(POL.NRO_POLIZA, "OTHER");
        GlobalRequest = platform::Request::Delete;
    }).join();

    EXPECT_EQ(seenPolicy, "");
    EXPECT_EQ(seenRequest, platform::Request::None);
    EXPECT_EQ(seenResponse, platform::Response::None);
    EXPECT_EQ(seenVcr, 0);
    EXPECT_EQ(seenRight, 1);
    // view() includes the padding, so the spaces after the six characters belong to the value.
    EXPECT_EQ(seenProcess, "qel010                   ");
    EXPECT_STREQ(POL.NRO_POLIZA, "MAIN");
    EXPECT_EQ(GlobalRequest, platform::Request::Change);
}

TEST(Globals, PaddedTextsKeepTheirWidth) {
    GAX::APLICACION = "ZEMO";
    EXPECT_EQ(GAX::APLICACION.view(), "ZEMO        ");
    EXPECT_EQ(GAX::APLICACION.clipped(), "ZEMO");
    // A text that is too long is cut to the width without an error: of 15 characters, the first
    // four stay.
    GAX::GRUPO = "ADMINISTRADORES";
    EXPECT_EQ(GAX::GRUPO.view(), "ADMI");
    // An empty text still fills the field with blanks; clipped() takes them off again.
    GAX::CNFOPCION = "";
    EXPECT_EQ(GAX::CNFOPCION.view(), std::string(60, ' '));
    EXPECT_EQ(GAX::CNFOPCION.clipped(), "");
}

} // namespace
