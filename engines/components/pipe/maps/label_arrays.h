#pragma once
// Arrays of the label placement of traced flow-regime maps: 1-based integer
// lists, integer and logical grids (first index fastest), flow bags and their
// growable lists, the array routines the labelling relies on, and the five
// allocation counters that leak audits print. Every array counts itself in
// its counter while it holds storage, so a placement that releases what it
// made brings the counters back to where they were.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pipe_eng {

// Allocation counters; 0 at load and never reset (they serve leak audits).
struct LabelCounters {
  int32_t count_integer = 0;
  int32_t count_integer_2d = 0;
  int32_t count_logical_2d = 0;
  int32_t count_flow_bag = 0;
  int32_t count_pair = 0;
};
LabelCounters& label_counters();

// Storage that adds 1 to one counter while it is allocated. A copy is a
// clone (counted again); a move hands the storage and its count over.
template <typename T, int32_t LabelCounters::*Counter>
class CountedStore {
 public:
  CountedStore() = default;
  explicit CountedStore(std::size_t n) : data_(n), allocated_(true) { ++(label_counters().*Counter); }
  CountedStore(const CountedStore& o) : data_(o.data_), allocated_(o.allocated_) {
    if (allocated_) ++(label_counters().*Counter);
  }
  CountedStore(CountedStore&& o) noexcept : data_(std::move(o.data_)), allocated_(o.allocated_) {
    o.data_.clear();
    o.allocated_ = false;
  }
  CountedStore& operator=(const CountedStore& o) {
    if (this != &o) *this = CountedStore(o);
    return *this;
  }
  CountedStore& operator=(CountedStore&& o) noexcept {
    if (this != &o) {
      release();
      data_ = std::move(o.data_);
      allocated_ = o.allocated_;
      o.data_.clear();
      o.allocated_ = false;
    }
    return *this;
  }
  ~CountedStore() { release(); }

  void release() {
    if (allocated_) --(label_counters().*Counter);
    allocated_ = false;
    data_.clear();
  }
  bool allocated() const { return allocated_; }
  std::vector<T>& data() { return data_; }
  const std::vector<T>& data() const { return data_; }

 private:
  std::vector<T> data_;
  bool allocated_ = false;
};

// Integer list with lower bound 1.
class IntArray {
 public:
  IntArray() = default;
  explicit IntArray(int32_t length) : s_(length > 0 ? length : 0) {}
  bool allocated() const { return s_.allocated(); }
  int32_t size() const { return static_cast<int32_t>(s_.data().size()); }
  int32_t& operator()(int32_t k) { return s_.data()[k - 1]; }
  int32_t operator()(int32_t k) const { return s_.data()[k - 1]; }
  void release() { s_.release(); }

 private:
  CountedStore<int32_t, &LabelCounters::count_integer> s_;
};

// Integer grid (i row, j column, both from 1), stored first index fastest.
class IntGrid {
 public:
  IntGrid() = default;
  IntGrid(int32_t rows, int32_t columns)
      : rows_(rows > 0 ? rows : 0), columns_(columns > 0 ? columns : 0),
        s_(static_cast<std::size_t>(rows_) * columns_) {}
  bool allocated() const { return s_.allocated(); }
  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  int32_t& operator()(int32_t i, int32_t j) { return s_.data()[index(i, j)]; }
  int32_t operator()(int32_t i, int32_t j) const { return s_.data()[index(i, j)]; }
  void fill(int32_t v) {
    for (auto& c : s_.data()) c = v;
  }
  void release() {
    s_.release();
    rows_ = columns_ = 0;
  }

 private:
  std::size_t index(int32_t i, int32_t j) const {
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * rows_;
  }
  int32_t rows_ = 0, columns_ = 0;
  CountedStore<int32_t, &LabelCounters::count_integer_2d> s_;
};

// Logical grid, as the integer grid.
class BoolGrid {
 public:
  BoolGrid() = default;
  BoolGrid(int32_t rows, int32_t columns)
      : rows_(rows > 0 ? rows : 0), columns_(columns > 0 ? columns : 0),
        s_(static_cast<std::size_t>(rows_) * columns_) {}
  bool allocated() const { return s_.allocated(); }
  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  char& operator()(int32_t i, int32_t j) {
    return s_.data()[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * rows_];
  }
  void release() {
    s_.release();
    rows_ = columns_ = 0;
  }

 private:
  int32_t rows_ = 0, columns_ = 0;
  CountedStore<char, &LabelCounters::count_logical_2d> s_;
};

// Allocation and release (lengths below 0 give empty extents).
void MALLOC_INTEGER_ARRAY(IntArray& a, int32_t length);
IntGrid MALLOC_INTEGER_2D_ARRAY(int32_t rows, int32_t columns);
BoolGrid MALLOC_LOGICAL_2D_ARRAY(int32_t rows, int32_t columns);
void FREE_INTEGER_ARRAY(IntArray& a);
void FREE_INTEGER_2D_ARRAY(IntGrid& a);
void FREE_LOGICAL_2D_ARRAY(BoolGrid& a);
IntArray CLONE_INTEGER_ARRAY(const IntArray& a);
IntGrid CLONE_INTEGER_2D_ARRAY(const IntGrid& a);

// One map or erosion layer; an empty bag holds no grid.
struct FLOW_BAG {
  IntGrid map;
};
using FlowBagArray = CountedStore<FLOW_BAG, &LabelCounters::count_flow_bag>;

// Growable list of flow bags: bags 1 .. next_index - 1 are in use.
struct FLOW_BAG_LIST {
  int32_t capacity = 0;
  int32_t next_index = 1;
  FlowBagArray bags;
  IntGrid& bag(int32_t k) { return bags.data()[k - 1].map; }
  const IntGrid& bag(int32_t k) const { return bags.data()[k - 1].map; }
};

// Appends a copy of the map; a full list doubles its bag array (at least 16),
// the bags in use taking their grids over without copying.
void APPEND(FLOW_BAG_LIST& list, const IntGrid& map);
void MALLOC_FLOW_BAG_ARRAY(FlowBagArray& bags, int32_t length);
void FREE_FLOW_BAG_ARRAY(FlowBagArray& bags);
// Releases the grids of the bags in use, then the bag array.
void FREE_FLOW_BAG_ARRAY_WRAPPER(FLOW_BAG_LIST& list);

// Flattening column by column (first index fastest) and the inverse: a
// square of side int(sqrt(L)) (entries beyond side x side are dropped).
IntArray X_2D_TO_1D(const IntGrid& a);
IntGrid X_1D_TO_2D(const IntArray& a);
// Exchange sort, ascending, in place: equal entries are never swapped.
void SORT(IntArray& a);
// Entry 1 and every entry that differs from the one before it.
IntArray UNIQ(const IntArray& a);
// First position holding the value, -1 when none does.
int32_t IINDEX(const IntArray& a, int32_t value);
// True when every cell holds the value (also for an empty grid).
bool CONSTANT_2D(const IntGrid& a, int32_t value);

// Audit lines on standard output: the tag joined to each counter's label
// text, then its value, list-directed.
std::vector<std::string> memory_audit_lines(std::string_view tag);
void MEMORY_AUDIT(std::string_view tag);
void FLOW_UTILS_MEMORY_AUDIT(std::string_view tag);
void FLOW_BAG_MOD_MEMORY_AUDIT(std::string_view tag);
void EQUIVALENCE_RELATION_MOD_MEMORY_AUDIT(std::string_view tag);

}  // namespace pipe_eng
