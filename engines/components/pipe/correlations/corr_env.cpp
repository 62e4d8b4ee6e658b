#include "engines/components/pipe/correlations/corr_env.h"

#include "engines/zwklib/common/unit_io.h"

namespace pipe_eng {

void unit_write(int32_t unit, std::string_view line) {
  if (unit <= 0) return;
  if (UnitLineWriter w = corr_env().write_line) {
    w(unit, line);
    return;
  }
  // A diagnostic that cannot be written is not a reason to stop the march.
  if (zwk::uio::write_record(unit, line) == zwk::uio::kOk) (void)zwk::uio::flush(unit);
}

}  // namespace pipe_eng
