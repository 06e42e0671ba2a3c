# tablorn_warnings(target [BASIC]): the warnings a target of the project
# compiles with, turned into errors by TABLORN_WERROR. BASIC leaves out
# -Wshadow and -Wconversion, for code that is not yet clean of them.
function(tablorn_warnings target)
  cmake_parse_arguments(W "BASIC" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(NOT W_BASIC)
    target_compile_options(${target} PRIVATE -Wshadow -Wconversion)
  endif()
  # g++ 12 reports overlaps that cannot happen in inlined std::string copies
  # at -O3 (GCC bug 105329); the warning stays on with every other compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(TABLORN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
