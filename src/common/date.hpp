// The computation date printed in every heading.
#pragma once

namespace liro::common {

struct Date {
  int day = 1;
  int month = 1;
  int year = 1984;
};

}  // namespace liro::common
