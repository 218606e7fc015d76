/*
 * Keeps open counts for tables linked by relations. Relations form a graph of managers pointing at
 * each other; open() walks it when told to, raises the count of each manager it reaches and
 * remembers that list, and close() lowers the same ones. The managers must outlive each other's
 * use, as only plain pointers are held.
 */
#include "platform/data/RelationManager.h"

#include <algorithm>

namespace platform::data {

void RelationManager::addRelation(const RelationDef& relation, RelationManager& other) {
    m_relations.push_back({&relation, &other});
    // A table related to itself gets one entry, not two.
    if (&other != this)
        other.m_relations.push_back({&relation, this});
}

const RelationDef* RelationManager::relationWith(const RelationManager& other) const {
    for (const Related& related : m_relations) {
        if (related.other == &other)
            return related.relation;
    }
    return nullptr;
}

// Every manager reachable through the relations, this one excluded, each once.
void RelationManager::collectRelated(std::vector<RelationManager*>& into) {
    std::vector<RelationManager*> pending{this};
    while (!pending.empty()) {
        RelationManager* current = pending.back();
        pending.pop_back();
        for (const Related& related : current->m_relations) {
            RelationManager* other = related.other;
            // Relations are wired both ways, so the walk keeps meeting managers it has seen;
            // without this test it would never end.
            if (other == this || std::find(into.begin(), into.end(), other) != into.end())
                continue;
            into.push_back(other);
            pending.push_back(other);
        }
    }
}

Level RelationManager::openOne() {
    // The file is asked for only on the step from 0 to 1. On failure the count stays 0, so the
    // next open tries again.
    if (m_openCount == 0) {
        if (auto used = m_file.tryUseFile(); !used)
            return m_file.report(used.error());
    }
    ++m_openCount;
    return Level::Benign;
}

void RelationManager::closeOne() {
    if (m_openCount > 0)
        --m_openCount;
}

Level RelationManager::open() {
    std::vector<RelationManager*> related;
    if (m_openRelated)
        collectRelated(related);
    // This table goes first; if it fails, nothing has been counted yet and there is nothing to
    // undo.
    if (Level const level = openOne(); level != Level::Benign)
        return level;
    for (std::size_t i = 0; i < related.size(); ++i) {
        if (Level const level = related[i]->openOne(); level != Level::Benign) {
            // Leave nothing half open: undo what this call opened.
            for (std::size_t j = 0; j < i; ++j)
                related[j]->closeOne();
            closeOne();
            return level;
        }
    }
    // Pushed even when empty, so that each successful open() has its own entry for close() to
    // take.
    m_openedWith.push_back(std::move(related));
    return Level::Benign;
}

Level RelationManager::close() {
    if (m_openCount == 0)
        return Level::Benign;
    // Takes the latest entry: after an open() without related tables and then one with them, the
    // first close() lowers the related counts and the second leaves them alone.
    if (!m_openedWith.empty()) {
        for (RelationManager* related : m_openedWith.back())
            related->closeOne();
        m_openedWith.pop_back();
    }
    closeOne();
    return Level::Benign;
}

} // namespace platform::data
