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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  # Properties whose values are lists (two environment variables, several
  # labels) cannot pass through gtest_discover_tests' PROPERTIES: the
  # discovery script splits them into separate words. They are set instead by
  # a file CTest reads after the discovered tests, on the list of their names.
  set(props "ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8]==]")
  if(ARG_LABELS)
    string(APPEND props " LABELS [==[${ARG_LABELS}]==]")
  endif()
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props_file}
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ${props})\n"
    "  foreach(t IN LISTS ${name}_TESTS)\n"
    "    if(t MATCHES [==[${VELKAN_LONG_TESTS}]==])\n"
    "      set_tests_properties(\${t} PROPERTIES COST 1000)\n"
    "    endif()\n"
    "  endforeach()\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
  if("robustness" IN_LIST ARG_LABELS)
    velkan_add_robustness(${name})
  endif()
endfunction()

# One target builds every damaged-file run, for the sanitizer build.
function(velkan_add_robustness exe)
  if(NOT TARGET velkan_robustness_tests)
    add_custom_target(velkan_robustness_tests)
  endif()
  add_dependencies(velkan_robustness_tests ${exe})
endfunction()
