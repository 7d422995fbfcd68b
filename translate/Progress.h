#pragma once
#include <cstdint>

namespace translate {

// The integer percent of a run that has handled done of total nodes. Computed in 64
// bits: done * 100 overflows an int past 21 million nodes.
inline int PercentDone(std::int64_t done, std::int64_t total) {
    return static_cast<int>(done * 100 / total);
}

}  // namespace translate
