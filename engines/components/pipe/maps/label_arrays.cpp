// Arrays of the label placement: allocation with counting, flow-bag lists,
// flattening, sorting, repeats, position search and the constant-map test.
#include "engines/components/pipe/maps/label_arrays.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng {

LabelCounters& label_counters() {
  static LabelCounters counters;
  return counters;
}

void MALLOC_INTEGER_ARRAY(IntArray& a, int32_t length) { a = IntArray(length); }
IntGrid MALLOC_INTEGER_2D_ARRAY(int32_t rows, int32_t columns) { return IntGrid(rows, columns); }
BoolGrid MALLOC_LOGICAL_2D_ARRAY(int32_t rows, int32_t columns) { return BoolGrid(rows, columns); }
void FREE_INTEGER_ARRAY(IntArray& a) { a.release(); }
void FREE_INTEGER_2D_ARRAY(IntGrid& a) { a.release(); }
void FREE_LOGICAL_2D_ARRAY(BoolGrid& a) { a.release(); }
IntArray CLONE_INTEGER_ARRAY(const IntArray& a) { return a; }
IntGrid CLONE_INTEGER_2D_ARRAY(const IntGrid& a) { return a; }

void MALLOC_FLOW_BAG_ARRAY(FlowBagArray& bags, int32_t length) {
  bags = FlowBagArray(length > 0 ? static_cast<std::size_t>(length) : 0);
}

void FREE_FLOW_BAG_ARRAY(FlowBagArray& bags) { bags.release(); }

void APPEND(FLOW_BAG_LIST& list, const IntGrid& map) {
  if (list.next_index > list.capacity) {
    const int32_t grown = list.capacity * 2 > 16 ? list.capacity * 2 : 16;
    FlowBagArray bigger;
    MALLOC_FLOW_BAG_ARRAY(bigger, grown);
    for (int32_t k = 1; k <= list.capacity && list.bags.allocated(); ++k)
      bigger.data()[k - 1].map = std::move(list.bag(k));
    FREE_FLOW_BAG_ARRAY(list.bags);
    list.bags = std::move(bigger);
    list.capacity = grown;
  }
  list.bag(list.next_index) = CLONE_INTEGER_2D_ARRAY(map);
  ++list.next_index;
}

void FREE_FLOW_BAG_ARRAY_WRAPPER(FLOW_BAG_LIST& list) {
  for (int32_t k = 1; k < list.next_index && list.bags.allocated(); ++k) list.bag(k).release();
  if (list.bags.allocated()) FREE_FLOW_BAG_ARRAY(list.bags);
  list.capacity = 0;
  list.next_index = 1;
}

IntArray X_2D_TO_1D(const IntGrid& a) {
  IntArray flat(a.rows() * a.columns());
  int32_t k = 0;
  for (int32_t j = 1; j <= a.columns(); ++j)
    for (int32_t i = 1; i <= a.rows(); ++i) flat(++k) = a(i, j);
  return flat;
}

IntGrid X_1D_TO_2D(const IntArray& a) {
  auto side = static_cast<int32_t>(std::sqrt(static_cast<double>(a.size())));
  // sqrt of a perfect square may land just below it in floating point.
  while ((side + 1) * (side + 1) <= a.size()) ++side;
  while (side * side > a.size()) --side;
  IntGrid g(side, side);
  int32_t k = 0;
  for (int32_t j = 1; j <= side; ++j)
    for (int32_t i = 1; i <= side; ++i) g(i, j) = a(++k);
  return g;
}

void SORT(IntArray& a) {
  for (int32_t i = 1; i < a.size(); ++i)
    for (int32_t j = i + 1; j <= a.size(); ++j)
      if (a(j) < a(i)) std::swap(a(i), a(j));
}

IntArray UNIQ(const IntArray& a) {
  int32_t m = a.size() > 0 ? 1 : 0;
  for (int32_t k = 2; k <= a.size(); ++k)
    if (a(k) != a(k - 1)) ++m;
  IntArray u(m);
  int32_t n = 0;
  for (int32_t k = 1; k <= a.size(); ++k)
    if (k == 1 || a(k) != a(k - 1)) u(++n) = a(k);
  return u;
}

int32_t IINDEX(const IntArray& a, int32_t value) {
  for (int32_t k = 1; k <= a.size(); ++k)
    if (a(k) == value) return k;
  return -1;
}

bool CONSTANT_2D(const IntGrid& a, int32_t value) {
  for (int32_t j = 1; j <= a.columns(); ++j)
    for (int32_t i = 1; i <= a.rows(); ++i)
      if (a(i, j) != value) return false;
  return true;
}

namespace {

std::string audit_line(std::string_view tag, std::string_view label, int32_t v) {
  zwk::fmt::FreeLine line;
  line << (std::string(tag) + std::string(label)) << v;
  return line.str();
}

void print(const std::vector<std::string>& lines) {
  for (const auto& l : lines) std::printf("%s\n", l.c_str());
  std::fflush(stdout);
}

}  // namespace

std::vector<std::string> memory_audit_lines(std::string_view tag) {
  const LabelCounters& c = label_counters();
  return {audit_line(tag, " count_integer = ", c.count_integer),
          audit_line(tag, " count_integer_2d = ", c.count_integer_2d),
          audit_line(tag, " count_logical_2d = ", c.count_logical_2d),
          audit_line(tag, " count_flow_bag = ", c.count_flow_bag),
          audit_line(tag, " count_pair = ", c.count_pair)};
}

void MEMORY_AUDIT(std::string_view tag) { print(memory_audit_lines(tag)); }

void FLOW_UTILS_MEMORY_AUDIT(std::string_view tag) {
  auto lines = memory_audit_lines(tag);
  lines.resize(3);
  print(lines);
}

void FLOW_BAG_MOD_MEMORY_AUDIT(std::string_view tag) { print({memory_audit_lines(tag)[3]}); }

void EQUIVALENCE_RELATION_MOD_MEMORY_AUDIT(std::string_view tag) {
  print({memory_audit_lines(tag)[4]});
}

}  // namespace pipe_eng
