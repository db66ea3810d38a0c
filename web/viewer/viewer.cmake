# The viewer page's script: the page's modules and the parts of three.js they use, bundled
# by esbuild into one script and compiled with the page's template into the program
# (QUORIN_VIEWER_ASSETS, the generated source). esbuild and three.js come from the npm lock
# file, installed into the build tree by `make deps`.

set(QUORIN_WEB_MODULES "${CMAKE_BINARY_DIR}/web/node_modules" CACHE PATH
  "The npm packages of web/package-lock.json, as `make deps` installs them")
set(QUORIN_ESBUILD "${QUORIN_WEB_MODULES}/.bin/esbuild")
if(NOT EXISTS "${QUORIN_ESBUILD}" OR NOT EXISTS "${QUORIN_WEB_MODULES}/three/package.json")
  message(FATAL_ERROR "The viewer needs esbuild and three.js in ${QUORIN_WEB_MODULES}: run `make deps BUILD=${CMAKE_BINARY_DIR}`")
endif()

set(QUORIN_VIEWER_DIR "${PROJECT_SOURCE_DIR}/web/viewer")
file(GLOB QUORIN_VIEWER_MODULES CONFIGURE_DEPENDS "${QUORIN_VIEWER_DIR}/*.js")
set(QUORIN_VIEWER_BUNDLE "${CMAKE_BINARY_DIR}/web/viewer.js")
set(QUORIN_VIEWER_ASSETS "${CMAKE_BINARY_DIR}/generated/QuorinTool_ViewerAssets.cxx")

# One IIFE script, so that the page runs from a file:// URL, where module scripts cannot be
# loaded; the licence comments are kept, at its end.
add_custom_command(
  OUTPUT  "${QUORIN_VIEWER_BUNDLE}"
  COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=${QUORIN_WEB_MODULES}"
          "${QUORIN_ESBUILD}" "${QUORIN_VIEWER_DIR}/main.js" --bundle --format=iife --minify
          --target=es2020 --legal-comments=eof --log-level=warning "--outfile=${QUORIN_VIEWER_BUNDLE}"
  DEPENDS ${QUORIN_VIEWER_MODULES} "${QUORIN_WEB_MODULES}/three/package.json"
  COMMENT "Bundling the viewer's script"
  VERBATIM)

add_custom_command(
  OUTPUT  "${QUORIN_VIEWER_ASSETS}"
  COMMAND ${CMAKE_COMMAND} "-DPAGE=${QUORIN_VIEWER_DIR}/page.html" "-DSCRIPT=${QUORIN_VIEWER_BUNDLE}"
          "-DOUTPUT=${QUORIN_VIEWER_ASSETS}" -P "${QUORIN_VIEWER_DIR}/embed.cmake"
  DEPENDS "${QUORIN_VIEWER_BUNDLE}" "${QUORIN_VIEWER_DIR}/page.html" "${QUORIN_VIEWER_DIR}/embed.cmake"
  COMMENT "Embedding the viewer's page"
  VERBATIM)
