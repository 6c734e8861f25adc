// Transferred profiles: points handed from programs 2103 and 2104 to a later
// 2102 job.  Rows 1..1000 of station, X, Y and element number; next = 0 means
// nothing is collected.  Coordinates are reduced by the writer's local origin.
#pragma once

#include <array>
#include <cstdint>

namespace liro::common {

struct ProfileRow {
  double station = 0.0;
  double x = 0.0;
  double y = 0.0;
  std::int32_t element = 0;
};

struct TransferredProfiles {
  static constexpr int kRows = 1000;
  std::array<ProfileRow, kRows> rows{};
  std::int32_t next = 0;
  // Local origin of the job that wrote the rows (add it for true coordinates).
  double originX = 0.0, originY = 0.0;
};

}  // namespace liro::common
