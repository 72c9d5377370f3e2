# tarvelo_add_native(<name> SOURCES <file>...
#                    [KIND MODULE|C_MODULE|SHARED|EXECUTABLE]
#                    [LIBRARIES <target>...] [KERNEL_CHECKS ON|OFF] [NO_CGAL]
#                    [DESTINATION <dir>])
#
# Every native target of the project, the wheel's extensions as well as the
# native tests and the benchmark's baseline, is made here, so that they all
# compute with the same arithmetic and see the kernel in the same
# configuration as the module they are compared with.
#
# KIND: MODULE (default) a pybind11 extension module; C_MODULE a Python
# extension module in C; SHARED a plain shared library (symbols hidden unless
# marked); EXECUTABLE a program.
# KERNEL_CHECKS: OFF (default) compiles CGAL's precondition, postcondition and
# assertion checks out, as tarvelo_core does (its inputs are checked before
# they reach the kernel); ON keeps them whatever the build type (CGAL_DEBUG
# overrides NDEBUG), so that a check an input still reaches raises CGAL's
# exception.
# NO_CGAL: the target includes no CGAL header (no CGAL, no kernel checks).
# LIBRARIES: linked besides CGAL and Boost's headers.
# DESTINATION: the install directory under the install prefix (the wheel's
# root is "."); without it the target is not installed.
include(${CMAKE_CURRENT_LIST_DIR}/numeric_flags.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/warnings.cmake)

set(TARVELO_KERNEL_CHECKS_OFF CGAL_NDEBUG CGAL_NO_PRECONDITIONS CGAL_NO_POSTCONDITIONS CGAL_NO_ASSERTIONS
                              CGAL_NO_WARNINGS)

function(tarvelo_add_native name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_CGAL" "KIND;KERNEL_CHECKS;DESTINATION" "SOURCES;LIBRARIES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "tarvelo_add_native(${name}): SOURCES needed; not understood: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_KIND)
    set(arg_KIND MODULE)
  endif()
  if(NOT DEFINED arg_KERNEL_CHECKS)
    set(arg_KERNEL_CHECKS OFF)
  endif()

  if(arg_KIND STREQUAL "MODULE")
    pybind11_add_module(${name} ${arg_SOURCES})
  elseif(arg_KIND STREQUAL "C_MODULE")
    Python_add_library(${name} MODULE WITH_SOABI ${arg_SOURCES})
  elseif(arg_KIND STREQUAL "SHARED")
    add_library(${name} SHARED ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden)
  elseif(arg_KIND STREQUAL "EXECUTABLE")
    add_executable(${name} ${arg_SOURCES})
  else()
    message(FATAL_ERROR "tarvelo_add_native(${name}): KIND ${arg_KIND} is none of MODULE C_MODULE SHARED EXECUTABLE")
  endif()

  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  if(NOT arg_NO_CGAL)
    target_link_libraries(${name} PRIVATE CGAL::CGAL)
  endif()
  target_link_libraries(${name} PRIVATE Boost::headers ${arg_LIBRARIES})
  if(NOT arg_NO_CGAL)
    if(arg_KERNEL_CHECKS)
      target_compile_definitions(${name} PRIVATE CGAL_DEBUG)
    else()
      target_compile_definitions(${name} PRIVATE ${TARVELO_KERNEL_CHECKS_OFF})
    endif()
  endif()
  tarvelo_numeric_flags(${name})
  tarvelo_warnings(${name})

  if(DEFINED arg_DESTINATION)
    install(TARGETS ${name} LIBRARY DESTINATION ${arg_DESTINATION})
  endif()
endfunction()
