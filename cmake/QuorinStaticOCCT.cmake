# Static archives of Open CASCADE's toolkits for the program quorinxde-run alone, made by
# deps/static-occt.sh from Debian's source package of the installed version. Debian's shared
# toolkits are linked with -z now, so a program linked with them binds every symbol of 78
# libraries before it starts (about 100 ms); linked with these it binds none of them. The
# libraries keep the installed shared toolkits, which their users share.

set(QUORINXDE_STATIC_OCCT "" CACHE PATH
  "Directory of static Open CASCADE archives (deps/static-occt.sh) that quorinxde-run is linked with; empty to link it with the shared toolkits")

# Under ThreadSanitizer the program keeps the shared toolkits: linked in, Open CASCADE's own
# recursions (destroying a compound 100,000 levels deep) run through our instrumented copies
# of its inline templates, which the linker keeps for both, and overrun the sanitizer's own
# record of the call stack.
set(QUORIN_PROGRAM_LINKS_OCCT OFF)
if(QUORINXDE_STATIC_OCCT AND NOT QUORINXDE_SANITIZE MATCHES "thread")
  set(QUORIN_PROGRAM_LINKS_OCCT ON)
endif()

if(QUORIN_PROGRAM_LINKS_OCCT)
  file(GLOB QUORIN_STATIC_OCCT_ARCHIVES "${QUORINXDE_STATIC_OCCT}/lib/libTK*.a")
  file(STRINGS "${QUORINXDE_STATIC_OCCT}/version" QUORIN_STATIC_OCCT_VERSION LIMIT_COUNT 1)
  if(NOT QUORIN_STATIC_OCCT_ARCHIVES OR NOT QUORIN_STATIC_OCCT_VERSION)
    message(FATAL_ERROR "QUORINXDE_STATIC_OCCT=${QUORINXDE_STATIC_OCCT} holds no archives made by deps/static-occt.sh")
  endif()
  # Objects compiled against the installed headers must meet archives of the same release.
  if(NOT QUORIN_STATIC_OCCT_VERSION MATCHES " ${OpenCASCADE_VERSION}[+~-]")
    message(FATAL_ERROR "the archives in ${QUORINXDE_STATIC_OCCT} are ${QUORIN_STATIC_OCCT_VERSION}, "
                        "the installed Open CASCADE is ${OpenCASCADE_VERSION}: run make deps")
  endif()
  foreach(_quorin_toolkit IN LISTS QUORIN_OCCT_PROGRAM)
    if(NOT EXISTS "${QUORINXDE_STATIC_OCCT}/lib/lib${_quorin_toolkit}.a")
      message(FATAL_ERROR "the archives in ${QUORINXDE_STATIC_OCCT} lack ${_quorin_toolkit}: run make deps")
    endif()
  endforeach()
  find_package(Freetype REQUIRED)
  find_package(X11 REQUIRED)
  find_package(Fontconfig REQUIRED)
  # The toolkits refer to each other in both directions: the linker scans them as one group.
  list(JOIN QUORIN_STATIC_OCCT_ARCHIVES "," QUORIN_STATIC_OCCT_GROUP)
  add_library(QuorinStaticOCCT INTERFACE)
  target_link_libraries(QuorinStaticOCCT INTERFACE
    "$<LINK_GROUP:RESCAN,${QUORIN_STATIC_OCCT_GROUP}>"
    Freetype::Freetype Fontconfig::Fontconfig X11::X11 TBB::tbb TBB::tbbmalloc ${CMAKE_DL_LIBS})
  message(STATUS "quorinxde-run links static Open CASCADE ${QUORIN_STATIC_OCCT_VERSION}")
endif()
