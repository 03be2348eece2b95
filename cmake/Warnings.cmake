function(bubble_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports -Wrestrict on std::string concatenation inside libstdc++ at -O2 and above, a known
    # false positive of that release; it would otherwise fail release builds under -Werror.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(BUBBLE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
