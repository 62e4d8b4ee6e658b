#include "engines/components/pipe/correlations/corr_report.h"

#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {
int64_t len(std::string_view s) { return static_cast<int64_t>(s.size()); }
}  // namespace

void report_texts(int32_t number, std::string_view t1, std::string_view t2, std::string_view t3) {
  if (t2.empty() && t3.empty()) {
    EMAN_DATA_C(t1.data(), len(t1));
  } else if (t3.empty()) {
    EMAN_DATA_C2(t1.data(), t2.data(), len(t1), len(t2));
  } else {
    EMAN_DATA_C3(t1.data(), t2.data(), t3.data(), len(t1), len(t2), len(t3));
  }
  TORV_ERR_NB(&number);
}

void report_interr(std::string_view text, std::string_view code, int32_t flag) {
  INTERR(&flag, text.data(), code.data(), len(text), len(code));
}

void report_number(int32_t number) { ERRNUM(&number); }

}  // namespace pipe_eng
