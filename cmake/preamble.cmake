# What every build of the project sets before its first target, whichever
# parts it builds (the wheel's extensions, the native tests, the benchmark's
# baseline): they must agree on the language, the build type and the policies.
if(POLICY CMP0167)
  cmake_policy(SET CMP0167 NEW)
endif()
# CGAL's configuration looks for Boost again under a policy scope of its own.
set(CMAKE_POLICY_DEFAULT_CMP0167 NEW)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# A compiler cache, when one is on PATH, turns a rebuild of unchanged sources
# (a new build directory, another branch, the wheel after the set-up) into
# cache hits. A launcher that is named (CMAKE_CXX_COMPILER_LAUNCHER, from the
# command line or the environment, even empty) is kept as it is. Either is
# kept in the cache, so that a later run with the environment variable set or
# not does not change every compile line and rebuild everything.
if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(TARVELO_COMPILER_CACHE NAMES ccache sccache)
  if(TARVELO_COMPILER_CACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${TARVELO_COMPILER_CACHE} CACHE STRING "Compiler launcher for C++")
  endif()
endif()
if(NOT DEFINED CMAKE_C_COMPILER_LAUNCHER AND CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER} CACHE STRING "Compiler launcher for C")
endif()
if(CMAKE_CXX_COMPILER_LAUNCHER)
  message(STATUS "Compiler launcher: ${CMAKE_CXX_COMPILER_LAUNCHER}")
endif()
