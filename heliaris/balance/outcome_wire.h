#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "surface_run.h"

// A surface's outcome as bytes, for handing it to another process of the same program on the
// same kind of machine: every number as its exact bits, so the receiver writes the same balance
// regions as the computing process would have.
namespace heliaris::balance {

std::string encodeOutcome(std::size_t index, const SurfaceOutcome& outcome);

// The index and the outcome; none when the bytes are not a whole outcome.
struct DecodedOutcome {
    std::size_t index = 0;
    SurfaceOutcome outcome;
};
std::optional<DecodedOutcome> decodeOutcome(const std::string& bytes);

}  // namespace heliaris::balance
