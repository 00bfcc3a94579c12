# Hands a tool's executable to its test: once the test targets exist, the path of `tool` is given to
# tests_tools_<tool> as <TOOL>_EXECUTABLE, and the test builds after the tool.
include_guard(GLOBAL)

function(oremba_tool_test tool)
    # A deferred call reads its arguments when it runs: the tool's name is written into it now.
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL oremba_attach_tool_test [[${tool}]])")
endfunction()

function(oremba_attach_tool_test tool)
    if(TARGET tests_tools_${tool})
        string(TOUPPER ${tool} name)
        target_compile_definitions(tests_tools_${tool} PRIVATE ${name}_EXECUTABLE="$<TARGET_FILE:${tool}>")
        add_dependencies(tests_tools_${tool} ${tool})
    endif()
endfunction()
