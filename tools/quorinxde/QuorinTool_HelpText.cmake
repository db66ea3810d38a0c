# Writes the help that the program prints as a C++ string for the start-up program.
# cmake -DPROGRAM=<quorinxde-run> -DOUTPUT=<file> -P QuorinTool_HelpText.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE theHelp RESULT_VARIABLE theResult)
if(NOT theResult EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${theResult}")
endif()
if(theHelp MATCHES "\\)quorinxde_help\"")
  message(FATAL_ERROR "the help holds the string's closing delimiter")
endif()
file(WRITE ${OUTPUT} "// Written at build time from what `quorinxde-run --help` prints.\n"
  "static const char THE_HELP_TEXT[] = R\"quorinxde_help(${theHelp})quorinxde_help\";\n")
