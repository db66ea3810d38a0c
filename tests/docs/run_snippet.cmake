# Compiles one snippet of the documentation as a program against the build tree's libraries
# and runs it; fails, with the compiler's or the program's output, when either step fails.
# usage: cmake -DSNIPPET=FILE.cxx -DSETTINGS=FILE.cmake -DWORK=DIR -DDATA=DIR -P run_snippet.cmake
# SETTINGS (written at configure time) sets SNIPPET_COMPILER, SNIPPET_LAUNCHER,
# SNIPPET_COMPILE_FLAGS, SNIPPET_INCLUDES, SNIPPET_SYSTEM_INCLUDES, SNIPPET_LINK_FLAGS and
# SNIPPET_LIBRARIES. The program runs in WORK, emptied first, where data/ is the folder DATA.
cmake_minimum_required(VERSION 3.25)

foreach(aVariable SNIPPET SETTINGS WORK DATA)
  if(NOT DEFINED ${aVariable})
    message(FATAL_ERROR "run_snippet: -D${aVariable}=... is missing")
  endif()
endforeach()
if(NOT EXISTS "${SNIPPET}")
  message(FATAL_ERROR "run_snippet: no snippet ${SNIPPET}: build again, so that the documentation's snippets are extracted")
endif()
include("${SETTINGS}")

# A hung snippet fails instead of holding the test run.
set(THE_RUN_LIMIT 60)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(CREATE_LINK "${DATA}" "${WORK}/data" SYMBOLIC)
get_filename_component(aName "${SNIPPET}" NAME_WE)
set(anObject "${WORK}/${aName}.o")
set(aProgram "${WORK}/${aName}")

set(anIncludes "")
foreach(aDir IN LISTS SNIPPET_INCLUDES)
  list(APPEND anIncludes "-I${aDir}")
endforeach()
foreach(aDir IN LISTS SNIPPET_SYSTEM_INCLUDES)
  list(APPEND anIncludes "-isystem" "${aDir}")
endforeach()

# Compiling and linking apart lets a compiler launcher (ccache) keep the compilation.
execute_process(
  COMMAND ${SNIPPET_LAUNCHER} ${SNIPPET_COMPILER} ${SNIPPET_COMPILE_FLAGS} ${anIncludes}
          -c "${SNIPPET}" -o "${anObject}"
  RESULT_VARIABLE aStatus OUTPUT_VARIABLE anOutput ERROR_VARIABLE anOutput)
if(NOT aStatus EQUAL 0)
  message(FATAL_ERROR "run_snippet: ${SNIPPET} does not compile:\n${anOutput}")
endif()
execute_process(
  COMMAND ${SNIPPET_COMPILER} ${SNIPPET_LINK_FLAGS} "${anObject}" -o "${aProgram}" ${SNIPPET_LIBRARIES}
  RESULT_VARIABLE aStatus OUTPUT_VARIABLE anOutput ERROR_VARIABLE anOutput)
if(NOT aStatus EQUAL 0)
  message(FATAL_ERROR "run_snippet: ${SNIPPET} does not link:\n${anOutput}")
endif()

execute_process(
  COMMAND "${aProgram}"
  WORKING_DIRECTORY "${WORK}"
  TIMEOUT ${THE_RUN_LIMIT}
  RESULT_VARIABLE aStatus OUTPUT_VARIABLE anOutput ERROR_VARIABLE anOutput)
if(NOT aStatus STREQUAL "0")
  message(FATAL_ERROR "run_snippet: ${SNIPPET} ended with ${aStatus}:\n${anOutput}")
endif()
message(STATUS "run_snippet: ${SNIPPET} ran:\n${anOutput}")
