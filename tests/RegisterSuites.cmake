# Registers a test executable's gtest suites with ctest, one test per suite ("<prefix>.<suite>",
# running "<suite>.*" in one process), when ctest reads the tests. Starting a sanitized executable
# costs more than most cases take, so a process per case would spend most of the run starting up.
# gtest's output still names each failed case.
#
# The executable's suite list is kept beside it and made again only when the executable is newer.
#   mv_register_suites(EXECUTABLE <file> LIST <file> PREFIX <name> WORKING_DIRECTORY <folder>
#                      ENVIRONMENT <list> [EXCLUDE <regex>] [EACH_CASE <regex>] [SERIAL <regex>])
# EXCLUDE: suites that are registered elsewhere; EACH_CASE: suites whose cases each need a process of
# their own ("<prefix>.<suite>.<case>"); SERIAL: suites that must run alone.
function(mv_register_suites)
    cmake_parse_arguments(ARG "" "EXECUTABLE;LIST;PREFIX;WORKING_DIRECTORY;EXCLUDE;EACH_CASE;SERIAL"
        "ENVIRONMENT" ${ARGN})
    if(NOT EXISTS "${ARG_EXECUTABLE}")
        add_test(${ARG_PREFIX}_NOT_BUILT ${ARG_PREFIX}_NOT_BUILT)
        return()
    endif()
    if(NOT EXISTS "${ARG_LIST}" OR "${ARG_EXECUTABLE}" IS_NEWER_THAN "${ARG_LIST}")
        execute_process(COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
            WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
            OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${ARG_EXECUTABLE} could not list its tests (${result})")
        endif()
        # A typed or parameterized test's line ends with a comment on its type or value.
        string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
        file(WRITE "${ARG_LIST}" "${listing}")
    endif()
    # A suite's line starts at the margin and ends its name with a dot; its cases' lines are indented.
    file(STRINGS "${ARG_LIST}" lines REGEX "^([A-Za-z_][A-Za-z0-9_/]*\\.|  [A-Za-z_])")
    set(suite)
    foreach(line ${lines})
        if(line MATCHES "^  (.*)")
            set(case "${CMAKE_MATCH_1}")
            if(suite AND ARG_EACH_CASE AND suite MATCHES "${ARG_EACH_CASE}")
                mv_register_test("${ARG_PREFIX}.${suite}.${case}" ${suite} "${case}")
            endif()
            continue()
        endif()
        string(REGEX REPLACE "\\..*" "" suite "${line}")
        if(ARG_EXCLUDE AND suite MATCHES "${ARG_EXCLUDE}")
            set(suite)
        elseif(NOT (ARG_EACH_CASE AND suite MATCHES "${ARG_EACH_CASE}"))
            mv_register_test("${ARG_PREFIX}.${suite}" ${suite} "*")
        endif()
    endforeach()
endfunction()

# One test: the executable run with the cases `cases` (a gtest pattern) of the suite `suite`.
function(mv_register_test name suite cases)
    add_test("${name}" "${ARG_EXECUTABLE}" "--gtest_filter=${suite}.${cases}")
    # gtest exits with success when its filter matches no case: a suite renamed, or a case moved to
    # another suite, would pass unseen. The exit code still decides every other run.
    set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
        ENVIRONMENT "${ARG_ENVIRONMENT}" TIMEOUT 600
        FAIL_REGULAR_EXPRESSION "\\[==========\\] Running 0 tests from")
    # A case that skips shows as skipped; in a suite, the cases that ran pass or fail it.
    if(NOT cases STREQUAL "*")
        set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
    if(suite MATCHES "^DISABLED_" OR cases MATCHES "^DISABLED_")
        set_tests_properties("${name}" PROPERTIES DISABLED TRUE)
    endif()
    if(ARG_SERIAL AND suite MATCHES "${ARG_SERIAL}")
        set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()
