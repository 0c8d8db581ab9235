#include "block_nesting.h"

#include <algorithm>
#include <unordered_map>

#include "block.h"
#include "blockref.h"

namespace cad {

namespace {

// The block records as a graph: node i inserts the nodes in edges[i].
struct BlockGraph {
    std::vector<AcDbObjectId> blocks;
    std::vector<std::vector<std::size_t>> edges;
};

BlockGraph blockGraph(const AcDbDatabase& db) {
    BlockGraph g;
    const AcDbSymbolTable* table = db.table("BLOCK_RECORD");
    if (!table)
        return g;
    std::unordered_map<AcDbObjectId, std::size_t> index;
    for (const AcDbObjectId& id : table->recordIds())
        if (AcDbBlockTableRecord::cast(db.objectAt(id))) {
            index.emplace(id, g.blocks.size());
            g.blocks.push_back(id);
        }
    g.edges.resize(g.blocks.size());
    for (std::size_t i = 0; i < g.blocks.size(); ++i) {
        const auto* block = AcDbBlockTableRecord::cast(db.objectAt(g.blocks[i]));
        for (const AcDbObjectId& id : block->entityIds())
            if (const auto* ref = AcDbBlockReference::cast(db.objectAt(id)))
                if (const auto it = index.find(ref->blockTableRecord()); it != index.end())
                    g.edges[i].push_back(it->second);
    }
    return g;
}

// Marks the nodes that lie on a cycle: the strongly connected components of more than one
// node and the nodes with an edge to themselves (Tarjan's algorithm, with an explicit stack so
// that deep nesting stays off the call stack).
std::vector<bool> onCycle(const BlockGraph& g) {
    const std::size_t n = g.blocks.size();
    constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
    std::vector<std::size_t> order(n, kUnvisited), low(n, 0);
    std::vector<bool> onStack(n, false), cyclic(n, false);
    std::vector<std::size_t> component;
    std::vector<std::pair<std::size_t, std::size_t>> walk;  // node, next edge to follow
    std::size_t counter = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (order[root] != kUnvisited)
            continue;
        walk.emplace_back(root, 0);
        order[root] = low[root] = counter++;
        component.push_back(root);
        onStack[root] = true;
        while (!walk.empty()) {
            auto& [v, e] = walk.back();
            if (e < g.edges[v].size()) {
                const std::size_t w = g.edges[v][e++];
                if (w == v)
                    cyclic[v] = true;
                if (order[w] == kUnvisited) {
                    order[w] = low[w] = counter++;
                    component.push_back(w);
                    onStack[w] = true;
                    walk.emplace_back(w, 0);
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            const std::size_t done = v;
            walk.pop_back();
            if (!walk.empty())
                low[walk.back().first] = std::min(low[walk.back().first], low[done]);
            if (low[done] != order[done])
                continue;
            std::vector<std::size_t> members;
            std::size_t w = kUnvisited;
            do {
                w = component.back();
                component.pop_back();
                onStack[w] = false;
                members.push_back(w);
            } while (w != done);
            if (members.size() > 1)
                for (const std::size_t m : members)
                    cyclic[m] = true;
        }
    }
    return cyclic;
}

}  // namespace

std::vector<std::string> selfInsertingBlocks(const AcDbDatabase& db) {
    const BlockGraph g = blockGraph(db);
    const std::vector<bool> cyclic = onCycle(g);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < g.blocks.size(); ++i)
        if (cyclic[i])
            names.push_back(AcDbBlockTableRecord::cast(db.objectAt(g.blocks[i]))->getName());
    return names;
}

}  // namespace cad
