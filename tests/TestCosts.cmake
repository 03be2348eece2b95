# Read by ctest after the test lists that gtest_discover_tests wrote (tests/CMakeLists.txt adds it to the
# folder's TEST_INCLUDE_FILES, with BUBBLE_TEST_LISTS set to the folder holding those lists). ctest starts the
# tests of the largest COST first: without it a fresh build knows no test's time, and a long run started last
# keeps the whole command waiting on it alone. A cost is about the seconds the test takes under the sanitizer on
# a quiet machine; a test that matches no pattern costs what ctest measured on the last run (nothing at first).
set(costs
    "^Shapes/SpinWheelRun\\." 60
    "^Sizes/DamageRunTest\\." 50
    "^LivesRun\\.|^MapViewRun\\." 40
    "^Shapes/LayoutCheckRun\\." 30
    "^TourRunTest\\.|^Shapes/BoosterBadgeTest\\." 15
    "Run(Test)?\\." 10)

file(GLOB lists "${BUBBLE_TEST_LISTS}/*_tests.cmake")
set(names "")
foreach(list IN LISTS lists)
  file(STRINGS "${list}" lines REGEX "^add_test\\(\\[=\\[")
  foreach(line IN LISTS lines)
    if(line MATCHES "^add_test\\(\\[=\\[([^]]+)\\]=\\]")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

foreach(name IN LISTS names)
  set(rest ${costs})
  while(rest)
    list(POP_FRONT rest pattern cost)
    if(name MATCHES "${pattern}")
      set_tests_properties("${name}" PROPERTIES COST ${cost})
      break()
    endif()
  endwhile()
endforeach()
