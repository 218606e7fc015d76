#pragma once

#include "platform/data/Dictionary.h"
#include "platform/data/TableDef.h"

namespace TARV::Tables {

// The definitions of the tables: fields at their record offsets, keys and relations.
extern const platform::data::TableDef POL;
extern const platform::data::TableDef TPZ;
extern const platform::data::TableDef IND;
extern const platform::data::TableDef PIN;
extern const platform::data::TableDef PMQ;
extern const platform::data::TableDef MAQ;
extern const platform::data::TableDef CRR;
extern const platform::data::TableDef CSG;
extern const platform::data::TableDef PRO;
// The companies' totals in force, kept by the data layer from POL and PMQ (InForceTotals.h). In the
// dictionary, so the schema makes it, but not among the tables a walk of the dictionary visits
// (TARV::tables()): nothing exports, imports or edits it.
extern const platform::data::TableDef CSGVIG;

// The relations. A policy keeps its AEAx entries and machine links, a class its entries and a
// policy type its policies: deleting the parent is refused while they exist. Machines belong to the
// equipment register, which this module does not write, so a link may outlive its machine.
extern const platform::data::RelationDef POL_PMQ;
extern const platform::data::RelationDef MAQ_PMQ;
extern const platform::data::RelationDef POL_PIN;
extern const platform::data::RelationDef TPZ_POL;
extern const platform::data::RelationDef IND_PIN;

// The whole dictionary, as the database is created from it.
const platform::data::Dictionary& dictionary();

} // namespace TARV::Tables
