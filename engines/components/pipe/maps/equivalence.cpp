// Equivalence of provisional region labels. The classes come from a
// union-find over the recorded pairs: linear in the pairs, where a closure
// of the dense label matrix would be cubic in the labels (up to 1089 on the
// engine's maps).
#include "engines/components/pipe/maps/equivalence.h"

#include <numeric>
#include <utility>

namespace pipe_eng {

namespace {

int32_t grown(int32_t capacity) { return capacity * 2 > 16 ? capacity * 2 : 16; }

}  // namespace

void INITIALISE_EQUIV(EQUIVALENCE_RELATION& r) {
  r.next_label = 1;
  r.next_pair = 1;
}

void STORE(EQUIVALENCE_RELATION& r, int32_t colour) {
  if (r.next_label > r.colour_capacity) {
    const int32_t n = grown(r.colour_capacity);
    IntArray bigger(n);
    for (int32_t k = 1; k < r.next_label && r.colours.allocated(); ++k) bigger(k) = r.colours(k);
    r.colours = std::move(bigger);
    r.colour_capacity = n;
  }
  r.colours(r.next_label) = colour;
  ++r.next_label;
}

void INSERT(EQUIVALENCE_RELATION& r, int32_t a, int32_t b) {
  if (r.next_pair > r.pair_capacity) {
    const int32_t n = grown(r.pair_capacity);
    PairArray bigger = MALLOC_PAIR_ARRAY(n);
    for (int32_t k = 1; k < r.next_pair && r.pairs.allocated(); ++k)
      bigger.data()[k - 1] = r.pairs.data()[k - 1];
    r.pairs = std::move(bigger);
    r.pair_capacity = n;
  }
  r.pairs.data()[r.next_pair - 1] = {a, b};
  ++r.next_pair;
}

void STORE_PAIR(EQUIVALENCE_RELATION& r, int32_t a, int32_t b) { INSERT(r, a, b); }

IntArray TIGHTEN(const EQUIVALENCE_RELATION& r) {
  const int32_t n = r.next_label - 1;
  if (r.next_pair <= 1) return {};
  // parent[k] of label k (index 0 unused); the root of a class is always its
  // smallest label, since a union hangs the larger root under the smaller.
  std::vector<int32_t> parent(static_cast<std::size_t>(n) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int32_t k) {
    while (parent[k] != k) {
      parent[k] = parent[parent[k]];
      k = parent[k];
    }
    return k;
  };
  for (int32_t p = 1; p < r.next_pair; ++p) {
    const LABEL_PAIR& lp = r.pairs.data()[p - 1];
    if (lp.a < 1 || lp.a > n || lp.b < 1 || lp.b > n) continue;  // not a label of this run
    int32_t ra = find(lp.a), rb = find(lp.b);
    if (ra == rb) continue;
    if (ra < rb) std::swap(ra, rb);
    parent[ra] = rb;
  }
  IntArray target(n);
  for (int32_t k = 1; k <= n; ++k) target(k) = find(k);
  return target;
}

IntArray CLONE_RECALL(const EQUIVALENCE_RELATION& r) {
  IntArray c(r.next_label - 1);
  for (int32_t k = 1; k < r.next_label; ++k) c(k) = r.colours(k);
  return c;
}

void FINALISE_EQUIV(EQUIVALENCE_RELATION& r) {
  if (r.colours.allocated()) r.colours.release();
  if (r.pairs.allocated()) FREE_PAIR_ARRAY(r.pairs);
  r.colour_capacity = 0;
  r.pair_capacity = 0;
}

PairArray MALLOC_PAIR_ARRAY(int32_t length) {
  return PairArray(length > 0 ? static_cast<std::size_t>(length) : 0);
}

void FREE_PAIR_ARRAY(PairArray& pairs) { pairs.release(); }

}  // namespace pipe_eng
