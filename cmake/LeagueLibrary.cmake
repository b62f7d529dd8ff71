# The one shape of a library folder: every *.cc of the folder but its tests, fuzz targets and a
# program's main.cc makes the static library <NAME>; every *_test.cc makes its unit test program
# (<NAME>_test, or TEST_NAME), run from the folder's build directory.
#
#   league_library(NAME <target> [DEPS <libraries>...] [PRIVATE_DEPS <libraries>...]
#                  [DEFINITIONS <definitions>...] [TEST_NAME <name>]
#                  [TEST_DEPS <libraries>...] [TEST_DEFINITIONS <definitions>...])
#
# A project header is included by its folder and name ("journal/transaction.h"), so the include
# directory of every library is the project root. DEPS are public: a library's headers may name
# theirs. DEFINITIONS are the library's own; TEST_DEFINITIONS its tests'.
function(league_library)
  cmake_parse_arguments(LIB "" "NAME;TEST_NAME"
                        "DEPS;PRIVATE_DEPS;DEFINITIONS;TEST_DEPS;TEST_DEFINITIONS" ${ARGN})
  if(NOT LIB_NAME)
    message(FATAL_ERROR "league_library: NAME is required")
  endif()
  if(LIB_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "league_library(${LIB_NAME}): unknown arguments ${LIB_UNPARSED_ARGUMENTS}")
  endif()

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "(_test|_fuzz|/main)\\.cc$")
  add_library(${LIB_NAME} STATIC ${sources})
  target_include_directories(${LIB_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${LIB_NAME} PUBLIC ${LIB_DEPS})
  if(LIB_PRIVATE_DEPS)
    target_link_libraries(${LIB_NAME} PRIVATE ${LIB_PRIVATE_DEPS})
  endif()
  if(LIB_DEFINITIONS)
    target_compile_definitions(${LIB_NAME} PRIVATE ${LIB_DEFINITIONS})
  endif()

  if(NOT LIB_TEST_NAME)
    set(LIB_TEST_NAME ${LIB_NAME}_test)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  if(LEAGUE_BUILD_TESTS AND tests)
    add_executable(${LIB_TEST_NAME} ${tests})
    target_link_libraries(${LIB_TEST_NAME} ${LIB_NAME} ${LIB_TEST_DEPS} test_util GTest::gtest GTest::gtest_main)
    if(LIB_TEST_DEFINITIONS)
      target_compile_definitions(${LIB_TEST_NAME} PRIVATE ${LIB_TEST_DEFINITIONS})
    endif()
    gtest_discover_tests(${LIB_TEST_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
