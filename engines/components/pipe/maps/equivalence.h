#pragma once
// Equivalence of provisional region labels: the colour (map value) of every
// provisional label and the pairs of labels found to belong to one region,
// resolved into the smallest label of each class.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engines/components/pipe/maps/label_arrays.h"

namespace pipe_eng {

struct LABEL_PAIR {
  int32_t a = 0;  // label of the left neighbour
  int32_t b = 0;  // label of the upper neighbour
};
using PairArray = CountedStore<LABEL_PAIR, &LabelCounters::count_pair>;

// One labelling run. Both lists grow to twice their capacity, at least 16,
// when the next position passes the end.
struct EQUIVALENCE_RELATION {
  int32_t next_label = 1;
  int32_t colour_capacity = 0;
  IntArray colours;
  int32_t next_pair = 1;
  int32_t pair_capacity = 0;
  PairArray pairs;
};

void INITIALISE_EQUIV(EQUIVALENCE_RELATION& r);
// Colour of the next provisional label.
void STORE(EQUIVALENCE_RELATION& r, int32_t colour);
// Records that labels a and b are one region.
void INSERT(EQUIVALENCE_RELATION& r, int32_t a, int32_t b);
void STORE_PAIR(EQUIVALENCE_RELATION& r, int32_t a, int32_t b);
// Target of every provisional label 1 .. next_label - 1: the smallest label
// of its class. Unallocated when no pair was recorded.
IntArray TIGHTEN(const EQUIVALENCE_RELATION& r);
// Colours of labels 1 .. next_label - 1.
IntArray CLONE_RECALL(const EQUIVALENCE_RELATION& r);
void FINALISE_EQUIV(EQUIVALENCE_RELATION& r);
// A pair list of the given length (empty for a negative one).
PairArray MALLOC_PAIR_ARRAY(int32_t length);
void FREE_PAIR_ARRAY(PairArray& pairs);

}  // namespace pipe_eng
