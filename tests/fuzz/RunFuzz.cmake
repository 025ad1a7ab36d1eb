# Runs one fuzz target the same way every time: its committed seeds first, then a fixed number of
# inputs generated from a fixed random seed, into a work folder emptied before the run (libFuzzer
# adds what it finds to its first folder, and a grown folder would change the next run).
#   cmake -DFUZZER=<binary> -DSEEDS=<folder> -DWORK=<folder> -DRUNS=<count> -P RunFuzz.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
    COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -rss_limit_mb=4096 ${WORK} ${SEEDS}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result})")
endif()
