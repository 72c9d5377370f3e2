// The squared distance from each point to a polyline: the least of the
// point-segment rule (rules/distance_rules.hpp) over its edges, so each row
// gives the bits of the kernel's squared_distance to the nearest edge.
//
// The edges are measured two at a time (one SSE2 lane each) and in runs of
// consecutive edges, each run with the box of its vertices. A run is skipped
// when every one of its edges must give more than the least value found so
// far: when the box is farther from the point than that, by a margin that
// covers the rule's rounding. The rule's value for an edge is never below
// (dist - eta)^2 (1 - 2^-40) - 2^-400, where dist is the true distance from
// the point to the edge and eta = 2^-40 max|coordinate|: every rounding of
// the rule, the line through the edge's ends included, moves a point or a
// line by a few units of 2^-53 max|coordinate|; the products that underflow
// add less than 2^-400 for edges whose a*a + b*b is at least 2^-600, and the
// runs holding shorter edges are never skipped. With coordinates below 2^400
// in magnitude no rule overflows into a NaN. A skipped run thus changes no
// bit of the least value; points or polylines outside that range take every
// edge, and a NaN from an edge makes the result NaN, as numpy's min does.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "rows/loops.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "rules/distance_rules.hpp"
#include "rules/lanes.hpp"
#include "rules/xy.hpp"

namespace array_operations {

class Polyline {
public:
    // vertices: n rows (x, y), finite; closed adds the edge from the last
    // vertex back to the first.
    Polyline(const double *vertices, std::size_t n, bool closed) {
        const std::size_t count = n < 2 ? 0 : (closed ? n : n - 1);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t j = (i + 1) % n;
            add(Kernel::Segment_2(Kernel::Point_2(vertices[2 * i], vertices[2 * i + 1]),
                                  Kernel::Point_2(vertices[2 * j], vertices[2 * j + 1])));
        }
        for (std::size_t i = 0; i < n; ++i)
            largest_ = std::max({largest_, std::fabs(vertices[2 * i]), std::fabs(vertices[2 * i + 1])});
        make_runs();
    }

    std::size_t edge_pairs() const { return pairs_.size(); }

    // The least squared distance from p to an edge; +inf without edges.
    double squared_distance(const xy<double> &p) const {
        const double largest = std::max({largest_, std::fabs(p.x), std::fabs(p.y)});
        if (runs_.empty()) return std::numeric_limits<double>::infinity();
        if (!(largest < pruning_limit)) return least_of_all(p);
        const double eta = largest * margin;
        std::size_t nearest = 0;
        double nearest_bound = std::numeric_limits<double>::infinity();
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            const double bound = lower_bound(runs_[r], p, eta);
            if (bound < nearest_bound || r == 0) {
                nearest_bound = bound;
                nearest = r;
            }
        }
        double least = least_of_run(runs_[nearest], p, std::numeric_limits<double>::infinity());
        for (std::size_t r = 0; r < runs_.size(); ++r)
            if (r != nearest && !(lower_bound(runs_[r], p, eta) > least)) least = least_of_run(runs_[r], p, least);
        return least;
    }

private:
    static constexpr double pruning_limit = 0x1p400;
    static constexpr double margin = 0x1p-40;
    static constexpr double shortest_norm = 0x1p-600;
    static constexpr double underflow_slack = 0x1p-400;
    static constexpr std::size_t run_pairs_at_least = 2;

    // Consecutive pairs of edges [first, last) and the box of their ends.
    struct Run {
        std::size_t first, last;
        double xmin, ymin, xmax, ymax;
        bool never_skipped;
    };

    void add(const Kernel::Segment_2 &s) { edges_.push_back(numbers_of(s)); }

    // The edges two by two, one in each lane (an odd last one in both), in
    // runs of sqrt(pairs / 4) pairs, at least 2 (runs of 6 edges for 100
    // edges): the bounds of all runs and the edges of the few near runs
    // cost about alike.
    void make_runs() {
        if (edges_.empty()) return;
        for (std::size_t i = 0; i < edges_.size(); i += 2) {
            const segment_numbers<double> &e = edges_[i], &f = edges_[std::min(i + 1, edges_.size() - 1)];
            const auto lanes = [&](double segment_numbers<double>::*field) { return double_pair{e.*field, f.*field}; };
            using N = segment_numbers<double>;
            pairs_.push_back({lanes(&N::sx), lanes(&N::sy), lanes(&N::tx), lanes(&N::ty), lanes(&N::vx),
                              lanes(&N::vy), lanes(&N::squared_length), lanes(&N::a), lanes(&N::b), lanes(&N::c),
                              lanes(&N::norm)});
        }
        const std::size_t length =
            std::max<std::size_t>(run_pairs_at_least, static_cast<std::size_t>(std::sqrt(pairs_.size() / 4.0)));
        for (std::size_t first = 0; first < pairs_.size(); first += length) {
            Run run{first, std::min(first + length, pairs_.size()), 0, 0, 0, 0, false};
            run.xmin = run.xmax = pairs_[first].sx[0];
            run.ymin = run.ymax = pairs_[first].sy[0];
            for (std::size_t i = run.first; i < run.last; ++i)
                for (int lane = 0; lane < 2; ++lane) {
                    const segment_numbers<double_pair> &e = pairs_[i];
                    run.xmin = std::min({run.xmin, e.sx[lane], e.tx[lane]});
                    run.xmax = std::max({run.xmax, e.sx[lane], e.tx[lane]});
                    run.ymin = std::min({run.ymin, e.sy[lane], e.ty[lane]});
                    run.ymax = std::max({run.ymax, e.sy[lane], e.ty[lane]});
                    if (!(e.norm[lane] >= shortest_norm)) run.never_skipped = true;
                }
            runs_.push_back(run);
        }
        edges_.clear();
        edges_.shrink_to_fit();
    }

    // Below the value of the rule for every edge of the run (see the top).
    static double lower_bound(const Run &run, const xy<double> &p, double eta) {
        if (run.never_skipped) return -std::numeric_limits<double>::infinity();
        const double gx = std::max(std::max(run.xmin - p.x, p.x - run.xmax) - eta, 0.0);
        const double gy = std::max(std::max(run.ymin - p.y, p.y - run.ymax) - eta, 0.0);
        return (gx * gx + gy * gy) * (1 - margin) - underflow_slack;
    }

    // The least of `least` and the run's edges, none of them NaN.
    double least_of_run(const Run &run, const xy<double> &p, double least) const {
        const xy<double_pair> pp{{p.x, p.x}, {p.y, p.y}};
        double_pair low{least, least};
        for (std::size_t i = run.first; i < run.last; ++i) {
            const double_pair v = squared_distance_to_segment(pp, pairs_[i]);
            low = choose(v < low, v, low);
        }
        return std::min(low[0], low[1]);
    }

    // The least over every edge, a NaN from any of them making it NaN.
    double least_of_all(const xy<double> &p) const {
        const xy<double_pair> pp{{p.x, p.x}, {p.y, p.y}};
        const double inf = std::numeric_limits<double>::infinity();
        double_pair low{inf, inf};
        for (const segment_numbers<double_pair> &pair : pairs_) {
            const double_pair v = squared_distance_to_segment(pp, pair);
            low = choose((v < low) | (v != v), v, low);
        }
        if (low[0] != low[0]) return low[0];
        return low[1] != low[1] ? low[1] : std::min(low[0], low[1]);
    }

    std::vector<segment_numbers<double>> edges_;
    std::vector<segment_numbers<double_pair>> pairs_;
    std::vector<Run> runs_;
    double largest_ = 0;
};

// Each point's squared distance to one polyline; a point with a NaN or
// infinite coordinate is refused.
struct PolylineDistance {
    static constexpr std::array<loops::Layout, 1> operands{loops::point};
    static constexpr loops::Layout result = loops::scalar;
    using Result = double;
    const Polyline *polyline;
    // A point may take every edge: about 2^20 pairs of edges between two
    // looks for a signal, a few milliseconds.
    loops::index_t rows_per_look() const {
        const auto pairs = static_cast<loops::index_t>(polyline->edge_pairs());
        return std::clamp<loops::index_t>(loops::rows_per_look * 256 / (pairs + 1), 1, loops::rows_per_look);
    }
    void operator()(const double *const row[], Result *out, loops::index_t i) const {
        if (rows::zero_unless_non_finite(row[0], 2) != 0) throw rows::BadRow{{0, rows::refusal::non_finite}, i};
        *out = polyline->squared_distance({row[0][0], row[0][1]});
    }
};

}  // namespace array_operations
