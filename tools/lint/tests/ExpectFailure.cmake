# Runs an evaluation that must fail and checks the exit code and the line it prints.
execute_process(COMMAND ${LINT} eval "random[1|10]" --as text
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 3)
    message(FATAL_ERROR "expected exit code 3, got ${code}: ${out}${err}")
endif()
if(NOT out MATCHES "^failure: random\\[1\\|10\\]: ")
    message(FATAL_ERROR "unexpected output: ${out}")
endif()
