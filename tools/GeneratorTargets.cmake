include(${CMAKE_CURRENT_LIST_DIR}/ToolTest.cmake)

# What every generator of committed files adds beside its executable `tool`: the target run_<tool>,
# part of `assets`, running it from the source folder with the arguments that follow the comment;
# and, once the test targets exist, the executable's path handed to its byte test tests_tools_<tool>
# as <TOOL>_EXECUTABLE (the test then builds after it).
function(oremba_generator_targets tool comment)
    add_custom_target(run_${tool}
        COMMAND ${tool} ${ARGN}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        DEPENDS ${tool}
        COMMENT "${comment}"
        VERBATIM)
    if(NOT TARGET assets)
        add_custom_target(assets)
    endif()
    add_dependencies(assets run_${tool})
    oremba_tool_test(${tool})
endfunction()
