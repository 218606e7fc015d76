#pragma once

#include "platform/core/Level.h"
#include "platform/data/FileManager.h"
#include "platform/data/TableDef.h"

#include <span>
#include <vector>

namespace platform::data {

// A table's place among its relations, on one thread: open and close are counted, so a window may
// open what its caller already holds open and leave it open for the caller when it closes. Told to
// open its related tables, open() opens every table reachable through the relations (each once,
// counted) and the matching close() closes them again.
class RelationManager {
public:
    // One relation this table takes part in, with the other table's manager on the same thread.
    struct Related {
        const RelationDef* relation = nullptr;
        RelationManager* other = nullptr;
    };

    explicit RelationManager(FileManager& file) : m_file(file) {}
    RelationManager(const RelationManager&) = delete;
    RelationManager& operator=(const RelationManager&) = delete;

    FileManager& file() const { return m_file; }

    // Wires a relation in both directions: this table and `other` are its parent and child.
    void addRelation(const RelationDef& relation, RelationManager& other);
    std::span<const Related> relations() const { return m_relations; }

    // The relation between this table and `other`, or null.
    const RelationDef* relationWith(const RelationManager& other) const;

    void setOpenRelated(bool on = true) { m_openRelated = on; }
    bool opensRelated() const { return m_openRelated; }

    // Open makes the table reachable (see FileManager::useFile) and counts; close only really closes
    // at zero. A close without an open is ignored. Close is always benign.
    Level open();
    Level close();

    int openCount() const { return m_openCount; }
    bool isOpen() const { return m_openCount > 0; }

private:
    Level openOne();
    void closeOne();
    void collectRelated(std::vector<RelationManager*>& into);

    FileManager& m_file;
    std::vector<Related> m_relations;
    bool m_openRelated = false;
    int m_openCount = 0;
    // For each open() still to be closed, the related managers it opened, so close() undoes
    // exactly that even if setOpenRelated changed in between.
    std::vector<std::vector<RelationManager*>> m_openedWith;
};

} // namespace platform::data
