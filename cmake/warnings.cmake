# The warnings every native target of the project is built with, and kept free
# of. The headers of CGAL, Boost, pybind11 and Python come in as system
# headers, so only the project's own code is held to them.
function(tarvelo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
endfunction()
