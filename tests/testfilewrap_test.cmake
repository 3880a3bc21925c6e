# The check of testfilewrap.cmake: a file that keeps its names to itself passes, and each way
# of leaving a name where another file of its batch could meet it stops the build.
# cmake -DWORK=<scratch folder> -P testfilewrap_test.cmake
set(check ${CMAKE_CURRENT_LIST_DIR}/testfilewrap.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(open "namespace GAME_TEST_FILE {\n")
set(close "} // namespace GAME_TEST_FILE\n")
set(index 0)
function(expect verdict text)
  set(source "${WORK}/case${index}_test.cpp")
  file(WRITE "${source}" "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCES=${source} -DSTAMP=${WORK}/stamp -P ${check}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(verdict STREQUAL "pass" AND NOT result EQUAL 0)
    message(FATAL_ERROR "case ${index}: refused a file that keeps its names to itself")
  elseif(verdict STREQUAL "fail" AND result EQUAL 0)
    message(FATAL_ERROR "case ${index}: passed a file that leaves a name outside its own namespace")
  endif()
  math(EXPR next "${index} + 1")
  set(index ${next} PARENT_SCOPE)
endfunction()

expect(pass "// A test.\n#include <vector>\n/* a\n * b\n */\n\n${open}\nnamespace {\nint helper() { return 1; }\n}\n\n${close}")
expect(fail "#include <vector>\n\nint helper() { return 1; }\n\n${open}\n${close}")
expect(fail "#include <vector>\n\nnamespace {\nint helper() { return 1; }\n}\n")
expect(fail "#include <vector>\n\n${open}\n${close}\nint after;\n")
expect(fail "#include <vector>\n\n${open}#include <string>\n${close}")
