// The two kernels of the exact extension: the filtered kernel for
// predicates (exact signs from double coordinates) and the rational one for
// constructions. Rows are read into either by their records
// (rows/records.hpp), every double converting exactly.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Gmpq.h>
#include <CGAL/Simple_cartesian.h>

namespace exact_rules {

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;
using Rational = CGAL::Simple_cartesian<CGAL::Gmpq>;

}  // namespace exact_rules
