// A results table whose cells would hold numbers that are not finite: the
// run's summary names each such column with its first segment and how many
// more segments held one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/output_files.h"

namespace {

TEST(NonFiniteCells, SummaryNamesEachColumnWithItsFirstSegment) {
  std::vector<piperun::NonFiniteColumn> cells;
  EXPECT_EQ(piperun::non_finite_notes(cells, "segments.csv"), "");
  piperun::note_non_finite(cells, "u_btu_hr_ft2_F", 1, 3);
  piperun::note_non_finite(cells, "pressure_psia", 2, 1);
  piperun::note_non_finite(cells, "u_btu_hr_ft2_F", 1, 4);
  piperun::note_non_finite(cells, "u_btu_hr_ft2_F", 2, 1);
  EXPECT_EQ(piperun::non_finite_notes(cells, "segments.csv"),
            "note: segments.csv: u_btu_hr_ft2_F is not a finite number in section 1 segment 3 "
            "and 2 more segments; the cell is left empty\n"
            "note: segments.csv: pressure_psia is not a finite number in section 2 segment 1; "
            "the cell is left empty\n");
}

}  // namespace
