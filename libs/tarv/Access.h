#pragma once

#include "libs/tarv/TableId.h"
#include "platform/data/FileManager.h"
#include "platform/data/RelationManager.h"

namespace TARV {

// This thread's FileManager and RelationManager of a table, over this thread's record buffer and
// the process database. They are made on the thread's first use, reporting through the error
// reporter in force for the table. The process database must be open (TARV::openDatabase or
// TARV::init) before a thread reaches a table.
platform::data::FileManager& fileManager(TableId table);
platform::data::RelationManager& relationManager(TableId table);

// `Access::POL->fetch(...)` and `Relate::POL->open()` read as the module names them; each use
// reaches the calling thread's own instance, so the constants can be shared by all threads.
struct AccessHandle {
    TableId table;

    platform::data::FileManager& get() const { return fileManager(table); }
    platform::data::FileManager* operator->() const { return &get(); }
    operator platform::data::FileManager&() const { return get(); }
};

struct RelateHandle {
    TableId table;

    platform::data::RelationManager& get() const { return relationManager(table); }
    platform::data::RelationManager* operator->() const { return &get(); }
    operator platform::data::RelationManager&() const { return get(); }
};

} // namespace TARV

namespace Access {
inline constexpr TARV::AccessHandle POL{TARV::TableId::POL};
inline constexpr TARV::AccessHandle TPZ{TARV::TableId::TPZ};
inline constexpr TARV::AccessHandle IND{TARV::TableId::IND};
inline constexpr TARV::AccessHandle PIN{TARV::TableId::PIN};
inline constexpr TARV::AccessHandle PMQ{TARV::TableId::PMQ};
inline constexpr TARV::AccessHandle MAQ{TARV::TableId::MAQ};
inline constexpr TARV::AccessHandle CRR{TARV::TableId::CRR};
inline constexpr TARV::AccessHandle CSG{TARV::TableId::CSG};
inline constexpr TARV::AccessHandle PRO{TARV::TableId::PRO};
} // namespace Access

namespace Relate {
inline constexpr TARV::RelateHandle POL{TARV::TableId::POL};
inline constexpr TARV::RelateHandle TPZ{TARV::TableId::TPZ};
inline constexpr TARV::RelateHandle IND{TARV::TableId::IND};
inline constexpr TARV::RelateHandle PIN{TARV::TableId::PIN};
inline constexpr TARV::RelateHandle PMQ{TARV::TableId::PMQ};
inline constexpr TARV::RelateHandle MAQ{TARV::TableId::MAQ};
inline constexpr TARV::RelateHandle CRR{TARV::TableId::CRR};
inline constexpr TARV::RelateHandle CSG{TARV::TableId::CSG};
inline constexpr TARV::RelateHandle PRO{TARV::TableId::PRO};
} // namespace Relate
