# The snippet test on a document of its own: a snippet that does not compile and one that
# fails must fail it, a good one pass, other languages be skipped, an unclosed block refused.
# usage: cmake -DSETTINGS=FILE.cmake -DWORK=DIR -DDATA=DIR -DEXTRACTOR=QuorinDocSnippets.cmake
#              -P broken_snippets.cmake
cmake_minimum_required(VERSION 3.25)

include("${EXTRACTOR}")
set(aRunner "${CMAKE_CURRENT_LIST_DIR}/run_snippet.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

file(WRITE "${WORK}/guide.md" [=[
# A guide

```sh
make demo
```

```cpp
#include <fstream>

int main()
{
  std::ifstream aFile ("data/sample-assembly.step");
  return aFile ? 0 : 1;
}
```

```cpp
int main() { return UndeclaredFunction(); }
```

    int indented() { return Indented code is no snippet; }

```json
{ "cpp": true }
```

```cpp
int main() { return 3; }
```
]=])
set(aSnippets "")
quorin_extract_doc_snippets("${WORK}/guide.md" "${WORK}" aSnippets)
list(LENGTH aSnippets aCount)
if(NOT aCount EQUAL 3)
  message(FATAL_ERROR "broken_snippets: 3 cpp blocks expected, ${aCount} taken: ${aSnippets}")
endif()

# Runs the snippet and checks how it ended: theExpected is "" for success, else a text the
# failure must show.
function(check_snippet theSnippet theExpected)
  get_filename_component(aName "${theSnippet}" NAME_WE)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSNIPPET=${theSnippet} -DSETTINGS=${SETTINGS}
            -DWORK=${WORK}/run/${aName} -DDATA=${DATA} -P ${aRunner}
    RESULT_VARIABLE aStatus OUTPUT_VARIABLE anOutput ERROR_VARIABLE anOutput)
  # CMake wraps the text of its errors.
  string(REGEX REPLACE "[ \n]+" " " aText "${anOutput}")
  if(theExpected STREQUAL "")
    if(NOT aStatus EQUAL 0)
      message(FATAL_ERROR "broken_snippets: the good snippet failed:\n${anOutput}")
    endif()
  elseif(aStatus EQUAL 0)
    message(FATAL_ERROR "broken_snippets: ${theSnippet} passed, but should fail with \"${theExpected}\"")
  elseif(NOT aText MATCHES "${theExpected}")
    message(FATAL_ERROR "broken_snippets: ${theSnippet} failed without \"${theExpected}\":\n${anOutput}")
  endif()
endfunction()

list(GET aSnippets 0 aGood)
list(GET aSnippets 1 aBroken)
list(GET aSnippets 2 aFailing)
check_snippet("${aGood}" "")
# The compiler's message names the document and the line of the mistake.
check_snippet("${aBroken}" "does not compile.*guide.md:18")
check_snippet("${aFailing}" "ended with 3")

file(WRITE "${WORK}/unclosed.md" "Text\n\n```cpp\nint main() { return 0; }\n")
file(WRITE "${WORK}/extract.cmake"
  "include(\"${EXTRACTOR}\")\nquorin_extract_doc_snippets(\"${WORK}/unclosed.md\" \"${WORK}\" aFiles)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P "${WORK}/extract.cmake"
  RESULT_VARIABLE aStatus OUTPUT_VARIABLE anOutput ERROR_VARIABLE anOutput)
string(REGEX REPLACE "[ \n]+" " " aText "${anOutput}")
if(aStatus EQUAL 0 OR NOT aText MATCHES "unclosed.md:3: the fenced block is never closed")
  message(FATAL_ERROR "broken_snippets: the unclosed block was not refused:\n${anOutput}")
endif()
