#pragma once

#include <string>
#include <vector>

#include "database.h"

// How the blocks of a drawing insert one another.
namespace cad {

// The names of the blocks that insert themselves, directly or through other blocks, in the
// order of the block table. Walking the references of such a block never ends.
std::vector<std::string> selfInsertingBlocks(const AcDbDatabase& db);

}  // namespace cad
