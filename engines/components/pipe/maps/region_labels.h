#pragma once
// Region labelling and label placement on square regime grids: every
// 4-connected region of equal values gets a label, regions are peeled layer
// by layer, and each region's name goes at the centroid of what is left of
// it at its deepest layer (or of the pieces of a shallower layer when the
// deepest one splits into lobes too close together).
#include <cstdint>
#include <span>

#include "engines/components/pipe/maps/label_arrays.h"

namespace pipe_eng {

// Labels 1..m of the 4-connected regions of the square map, numbered in the
// order a scan of row 1, column 1, then rows 2..n from column 2 meets them;
// colours(k) is the map value of region k. -1 is a value like any other.
void PAINTERS(const IntGrid& map, IntGrid& labelled, IntArray& colours);
// Renumbers the labels of a map to 1, 2, ... in ascending order of the old
// labels; old_labels(k) is the label that cells renumbered k had.
void CONSEQUITISE(const IntGrid& map, IntGrid& renumbered, IntArray& old_labels);

// Erosion: an interior cell keeps its value only when its four neighbours
// hold it too; every other cell becomes -1.
IntGrid ERODE(const IntGrid& map);
// Layer 1 the labelled map, layer k+1 the erosion of layer k, ending before
// the first layer of -1 only. Takes the labelled map over.
FLOW_BAG_LIST PAINTERS_TO_EROSION_SEQUENCE(IntGrid&& labelled);
// Highest layer that holds a cell of the label; 0 when none does.
int32_t GET_LASTSTAND(const FLOW_BAG_LIST& layers, int32_t label);
// Mean first and second index of the cells weighted by the grid's values.
void WEIGHTING(const IntGrid& weights, double& first, double& second);
// Smallest distance between centroids first..last (1-based positions of the
// lists), each index difference divided by its extent - 1; 1.0 for fewer
// than two centroids.
double MIN_DIST_FRACTION(int32_t first, int32_t last, std::span<const double> x,
                         std::span<const double> y, int32_t rows, int32_t columns);

// Label points of a square regime map: first- and second-index centroids (cell
// units, 1.0 the first row or column) and the regime of each, at most
// capacity of them (and never more than the lists hold). Returns the number
// stored.
int32_t FLOW_MAP_TO_CENTROIDS(const IntGrid& map, std::span<double> first,
                              std::span<double> second, std::span<int32_t> regime,
                              int32_t capacity);

}  // namespace pipe_eng
