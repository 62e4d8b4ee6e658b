// Region labelling, erosion and label placement of regime grids.
#include "engines/components/pipe/maps/region_labels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engines/components/pipe/maps/equivalence.h"

namespace pipe_eng {

namespace {

// Nearest two label points of one region may lie apart, as a fraction of
// the map's width, before the region is labelled at a shallower layer.
constexpr double kMinLabelDistance = 0.2;

}  // namespace

void PAINTERS(const IntGrid& map, IntGrid& labelled, IntArray& colours) {
  const int32_t n = map.rows();
  labelled = IntGrid();
  colours = IntArray();
  if (n < 1 || map.columns() != n) return;  // square maps only

  EQUIVALENCE_RELATION rel;
  INITIALISE_EQUIV(rel);
  IntGrid p(n, n);
  int32_t c = 0;
  auto hand_out = [&](int32_t i, int32_t j) {
    p(i, j) = ++c;
    STORE(rel, map(i, j));
  };

  hand_out(1, 1);
  for (int32_t j = 2; j <= n; ++j) {
    if (map(1, j) == map(1, j - 1))
      p(1, j) = p(1, j - 1);
    else
      hand_out(1, j);
  }
  for (int32_t i = 2; i <= n; ++i) {
    if (map(i, 1) == map(i - 1, 1))
      p(i, 1) = p(i - 1, 1);
    else
      hand_out(i, 1);
  }
  for (int32_t i = 2; i <= n; ++i) {
    for (int32_t j = 2; j <= n; ++j) {
      const int32_t v = map(i, j);
      const bool same_up = v == map(i - 1, j);
      const bool same_left = v == map(i, j - 1);
      if (same_up && same_left) {
        const int32_t up = p(i - 1, j), left = p(i, j - 1);
        if (up == left) {
          p(i, j) = up;
        } else {
          INSERT(rel, left, up);
          p(i, j) = std::min(left, up);
        }
      } else if (same_up) {
        p(i, j) = p(i - 1, j);
      } else if (same_left) {
        p(i, j) = p(i, j - 1);
      } else {
        hand_out(i, j);
      }
    }
  }

  IntArray target = TIGHTEN(rel);
  if (target.allocated())
    for (int32_t j = 1; j <= n; ++j)
      for (int32_t i = 1; i <= n; ++i) p(i, j) = target(p(i, j));
  target.release();
  IntArray provisional_colours = CLONE_RECALL(rel);
  FINALISE_EQUIV(rel);

  IntArray old_labels;
  CONSEQUITISE(p, labelled, old_labels);
  p.release();
  colours = IntArray(old_labels.size());
  for (int32_t k = 1; k <= old_labels.size(); ++k) colours(k) = provisional_colours(old_labels(k));
}

void CONSEQUITISE(const IntGrid& map, IntGrid& renumbered, IntArray& old_labels) {
  IntArray a = X_2D_TO_1D(map);
  // The distinct labels in ascending order. std::sort gives the same order as
  // the exchange sort of SORT at n log n instead of n^2 compares.
  IntArray b = CLONE_INTEGER_ARRAY(a);
  if (b.size() > 0) std::sort(&b(1), &b(1) + b.size());
  old_labels = UNIQ(b);
  b.release();
  const int32_t m = old_labels.size();
  for (int32_t k = 1; k <= a.size(); ++k) {
    // The position of a label in the ascending list: a binary search finds the
    // first position holding it, as IINDEX would.
    const int32_t* first = m > 0 ? &old_labels(1) : nullptr;
    a(k) = static_cast<int32_t>(std::lower_bound(first, first + m, a(k)) - first) + 1;
  }
  renumbered = X_1D_TO_2D(a);
}

IntGrid ERODE(const IntGrid& map) {
  IntGrid e(map.rows(), map.columns());
  e.fill(-1);
  for (int32_t i = 2; i < map.rows(); ++i) {
    for (int32_t j = 2; j < map.columns(); ++j) {
      const int32_t v = map(i, j);
      if (map(i - 1, j) == v && map(i + 1, j) == v && map(i, j - 1) == v && map(i, j + 1) == v)
        e(i, j) = v;
    }
  }
  return e;
}

FLOW_BAG_LIST PAINTERS_TO_EROSION_SEQUENCE(IntGrid&& labelled) {
  FLOW_BAG_LIST layers;
  APPEND(layers, labelled);
  IntGrid current = std::move(labelled);
  for (;;) {
    IntGrid eroded = ERODE(current);
    current.release();
    current = std::move(eroded);
    if (CONSTANT_2D(current, -1)) break;
    APPEND(layers, current);
  }
  current.release();
  return layers;
}

int32_t GET_LASTSTAND(const FLOW_BAG_LIST& layers, int32_t label) {
  int32_t last = 0;
  for (int32_t k = 1; k < layers.next_index; ++k) {
    const IntGrid& g = layers.bag(k);
    bool holds = false;
    for (int32_t j = 1; j <= g.columns() && !holds; ++j)
      for (int32_t i = 1; i <= g.rows() && !holds; ++i) holds = g(i, j) == label;
    if (holds) last = k;
  }
  return last;
}

void WEIGHTING(const IntGrid& weights, double& first, double& second) {
  int64_t w = 0, si = 0, sj = 0;
  for (int32_t j = 1; j <= weights.columns(); ++j) {
    for (int32_t i = 1; i <= weights.rows(); ++i) {
      const int32_t c = weights(i, j);
      w += c;
      si += static_cast<int64_t>(c) * i;
      sj += static_cast<int64_t>(c) * j;
    }
  }
  // An empty mask has no centroid; the caller never asks for one.
  first = w > 0 ? static_cast<double>(si) / static_cast<double>(w) : 0.0;
  second = w > 0 ? static_cast<double>(sj) / static_cast<double>(w) : 0.0;
}

double MIN_DIST_FRACTION(int32_t first, int32_t last, std::span<const double> x,
                         std::span<const double> y, int32_t rows, int32_t columns) {
  // A map of one row or column has no width to measure against.
  const double sx = rows > 1 ? rows - 1 : 1;
  const double sy = columns > 1 ? columns - 1 : 1;
  double d = 1.0;
  for (int32_t a = first; a <= last; ++a) {
    for (int32_t b = a + 1; b <= last; ++b) {
      const double dx = (x[a - 1] - x[b - 1]) / sx;
      const double dy = (y[a - 1] - y[b - 1]) / sy;
      d = std::min(d, std::sqrt(dx * dx + dy * dy));
    }
  }
  return d;
}

int32_t FLOW_MAP_TO_CENTROIDS(const IntGrid& map, std::span<double> first,
                              std::span<double> second, std::span<int32_t> regime,
                              int32_t capacity) {
  const int32_t n = map.rows();
  if (n < 1 || map.columns() != n) return 0;
  // Never store past the lists the caller gave, whatever capacity says.
  const auto room = static_cast<int32_t>(std::min({first.size(), second.size(), regime.size()}));
  const int32_t cap = std::max(0, std::min(capacity, room));

  IntGrid labelled;
  IntArray label_colours;
  PAINTERS(map, labelled, label_colours);
  FLOW_BAG_LIST layers = PAINTERS_TO_EROSION_SEQUENCE(std::move(labelled));

  IntGrid work(n, n);
  IntGrid mask(n, n);
  // Centroids of the current label's current try, all of them, so that the
  // distance test sees the pieces that do not fit the caller's lists too.
  std::vector<double> cx, cy;
  int32_t stored = 0;
  for (int32_t label = 1; label <= label_colours.size(); ++label) {
    int32_t k = GET_LASTSTAND(layers, label);
    if (k == 0) continue;
    const int32_t laststand = k;
    for (int32_t tries = 0;;) {
      cx.clear();
      cy.clear();
      const IntGrid& layer = layers.bag(k);
      for (int32_t j = 1; j <= n; ++j)
        for (int32_t i = 1; i <= n; ++i) work(i, j) = layer(i, j) == label ? label : -1;
      IntGrid pieces;
      IntArray piece_colours;
      PAINTERS(work, pieces, piece_colours);
      for (int32_t p = 1; p <= piece_colours.size(); ++p) {
        bool any = false;
        for (int32_t j = 1; j <= n; ++j) {
          for (int32_t i = 1; i <= n; ++i) {
            mask(i, j) = work(i, j) == label && pieces(i, j) == p ? 1 : 0;
            any = any || mask(i, j) == 1;
          }
        }
        if (!any) continue;
        double x = 0.0, y = 0.0;
        WEIGHTING(mask, x, y);
        cx.push_back(x);
        cy.push_back(y);
      }
      pieces.release();
      piece_colours.release();
      const double d = MIN_DIST_FRACTION(1, static_cast<int32_t>(cx.size()), cx, cy, n, n);
      if (d >= kMinLabelDistance) break;
      --k;
      ++tries;
      if (tries >= laststand) break;  // the last try was layer 1: the whole region
    }
    for (std::size_t q = 0; q < cx.size() && stored < cap; ++q) {
      first[stored] = cx[q];
      second[stored] = cy[q];
      regime[stored] = label_colours(label);
      ++stored;
    }
  }
  work.release();
  mask.release();
  label_colours.release();
  FREE_FLOW_BAG_ARRAY_WRAPPER(layers);
  return stored;
}

}  // namespace pipe_eng
