# Shared build helpers.

# velkan_add_tests(<target> LIBS <libs...> [LABELS <labels...>] [QT])
# Builds every tests/*.cpp of the calling folder into one GoogleTest program
# and registers its cases with CTest. Tests run from the build tree with the
# source folder's golden files reachable through VELKAN_TEST_DATA.
function(velkan_add_tests name)
  if(NOT VELKAN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "" "LIBS;LABELS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELKAN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests"
    VELKAN_BINARY_DIR="${CMAKE_BINARY_DIR}"
    VELKAN_DATA_FILES="${VELKAN_DATA_FILES}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  include(GoogleTest)
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
