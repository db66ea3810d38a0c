# The C++ snippets of the documentation: every fenced block of language `cpp` in a Markdown
# file, each a whole program. Used at configure time by the tests and in script mode by the
# check that a broken snippet is caught.

# Writes the N-th `cpp` block of theMarkdown to theOutDir/<file name without .md>_N.cxx and
# appends each written path to the list theFilesVar names. A file is rewritten only when its
# text changed, so that a reconfiguration recompiles only the changed snippets. Blocks of
# other languages, and indented code, are not snippets; a block left open is an error, since
# the rest of the file would be taken as code.
function(quorin_extract_doc_snippets theMarkdown theOutDir theFilesVar)
  get_filename_component(aStem "${theMarkdown}" NAME_WE)
  file(READ "${theMarkdown}" aText)
  # The text becomes a list of lines: the characters that a list would take for separators or
  # escapes stand aside first and come back in each snippet's text.
  string(ASCII 1 aSemicolon)
  string(ASCII 2 anOpen)
  string(ASCII 3 aClose)
  string(ASCII 4 aBackslash)
  string(REPLACE "\\" "${aBackslash}" aText "${aText}")
  string(REPLACE ";" "${aSemicolon}" aText "${aText}")
  string(REPLACE "[" "${anOpen}" aText "${aText}")
  string(REPLACE "]" "${aClose}" aText "${aText}")
  string(REPLACE "\n" ";" aLines "${aText}")

  set(aFiles "")
  set(anIndex 0)
  set(aFence "")
  set(aLineNumber 0)
  foreach(aLine IN LISTS aLines)
    math(EXPR aLineNumber "${aLineNumber} + 1")
    if(aFence STREQUAL "")
      if(aLine MATCHES "^```[ \t]*([^ \t]*)")
        set(aFence "${CMAKE_MATCH_1}")
        if(aFence STREQUAL "")
          set(aFence "none")
        endif()
        set(aStart ${aLineNumber})
        # The line directive makes the compiler's messages name the Markdown file and line.
        math(EXPR aFirst "${aLineNumber} + 1")
        set(aCode "#line ${aFirst} \"${theMarkdown}\"\n")
      endif()
    elseif(aLine MATCHES "^```[ \t]*$")
      if(aFence STREQUAL "cpp")
        math(EXPR anIndex "${anIndex} + 1")
        string(REPLACE "${aSemicolon}" ";" aCode "${aCode}")
        string(REPLACE "${anOpen}" "[" aCode "${aCode}")
        string(REPLACE "${aClose}" "]" aCode "${aCode}")
        string(REPLACE "${aBackslash}" "\\" aCode "${aCode}")
        set(aPath "${theOutDir}/${aStem}_${anIndex}.cxx")
        set(anOld "")
        if(EXISTS "${aPath}")
          file(READ "${aPath}" anOld)
        endif()
        if(NOT anOld STREQUAL aCode)
          file(WRITE "${aPath}" "${aCode}")
        endif()
        list(APPEND aFiles "${aPath}")
      endif()
      set(aFence "")
    elseif(aFence STREQUAL "cpp")
      string(APPEND aCode "${aLine}\n")
    endif()
  endforeach()
  if(NOT aFence STREQUAL "")
    message(FATAL_ERROR "${theMarkdown}:${aStart}: the fenced block is never closed")
  endif()
  set(${theFilesVar} ${${theFilesVar}} ${aFiles} PARENT_SCOPE)
endfunction()
