#include "engines/zwklib/common/nul_text.h"

#include <algorithm>

#include "engines/zwklib/common/fixed_text.h"

namespace zwk {

void put_nul(std::span<char> c, std::string_view f) {
  if (c.empty()) return;
  const std::size_t pos = std::min(ftext::last_nonblank(f) + 1, c.size());
  c[pos - 1] = '\0';
}

void F2C(std::string_view f, std::span<char> c) {
  if (!ftext::padded_equal(f, std::string_view(c.data(), c.size()))) ftext::assign(c, f);
  put_nul(c, f);
}

}  // namespace zwk
