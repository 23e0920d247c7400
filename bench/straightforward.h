// The search and the decoder written the plain way, with sprintf and strcat
// per step and a test per calculation: the yardstick for the engine's figures.
#pragma once

#include <cstdint>

namespace velundra::straightforward {

// Runs the whole search over the six numbers against the target and returns
// how many calculations reached it; each report line is formatted with
// snprintf and handed to sink.
std::int32_t search(const std::int32_t (&six)[6], std::int32_t target,
                    void (*sink)(const char* line));

}  // namespace velundra::straightforward
