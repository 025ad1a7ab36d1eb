# Runs one fuzz target the same way every time: its committed seeds first, then a fixed number of
# inputs generated from a fixed random seed, into a work folder emptied before the run (libFuzzer
# adds what it finds to its first folder, and a grown folder would change the next run).
# COVERS, when given, names functions the run must enter (a list of "Class::Function"): the run then
# prints its coverage, and a function it never entered fails it.
#   cmake -DFUZZER=<binary> -DSEEDS=<folder> -DWORK=<folder> -DRUNS=<count> [-DCOVERS=<list>]
#         -P RunFuzz.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(coverage)
if(COVERS)
    set(coverage -print_coverage=1)
endif()
execute_process(
    COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -rss_limit_mb=4096 ${coverage} ${WORK} ${SEEDS}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message("${output}")
    message(FATAL_ERROR "${FUZZER} failed (${result})")
endif()
foreach(function ${COVERS})
    string(REGEX MATCH "\n(UN)?COVERED_FUNC: [^\n]*${function}\\(" line "${output}")
    if(line STREQUAL "" OR line MATCHES "UNCOVERED")
        message(FATAL_ERROR "${FUZZER} never entered ${function} (${SEEDS} lack what reaches it)")
    endif()
    string(STRIP "${line}" line)
    message("${line}")
endforeach()
