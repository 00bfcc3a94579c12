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
    # A deferred call reads its arguments when it runs: the tool's name is written into it now.
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL oremba_attach_generator_test [[${tool}]])")
endfunction()

function(oremba_attach_generator_test tool)
    if(TARGET tests_tools_${tool})
        string(TOUPPER ${tool} name)
        target_compile_definitions(tests_tools_${tool} PRIVATE ${name}_EXECUTABLE="$<TARGET_FILE:${tool}>")
        add_dependencies(tests_tools_${tool} ${tool})
    endif()
endfunction()
