# A layer is a folder of sources built as one static library. Sources are found by
# glob so that adding a file never needs an edit here; re-run CMake after adding one
# (CONFIGURE_DEPENDS does it on the next build).
function(bubble_layer name)
  cmake_parse_arguments(L "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    # A layer with no code yet still exists as a target so that links stay declared. The placeholder is written
    # only when it is missing: rewriting it at every configure would rebuild the layer and relink everything.
    set(srcs ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(CONFIGURE OUTPUT ${srcs} CONTENT "")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  bubble_warnings(${name})
endfunction()
