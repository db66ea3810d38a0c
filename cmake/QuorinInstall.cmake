# Installation of the libraries, headers, program and CMake package.

include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/QuorinPublicHeaders.cmake)

set(QUORINXDE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuorinXDE)
set(QUORINXDE_INSTALL_HEADERDIR ${CMAKE_INSTALL_INCLUDEDIR}/quorinxde)

# QuorinExchange and QuorinXDE find the libraries they link beside themselves wherever the
# prefix is moved to; Open CASCADE and oneTBB are found where the system keeps them.
set_target_properties(QuorinXDE QuorinExchange PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS QuorinExchange QuorinXDE QuorinCore EXPORT QuorinXDETargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The headers of the list alone, side by side; the package test compares what is installed
# with the names written here.
list(TRANSFORM QUORIN_PUBLIC_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE _quorin_header_files)
install(FILES ${_quorin_header_files} DESTINATION ${QUORINXDE_INSTALL_HEADERDIR})
list(TRANSFORM QUORIN_PUBLIC_HEADERS REPLACE "^.*/" "" OUTPUT_VARIABLE _quorin_header_names)
list(SORT _quorin_header_names)
list(JOIN _quorin_header_names "\n" _quorin_header_names)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cmake/QuorinPublicHeaders.txt CONTENT "${_quorin_header_names}\n")
unset(_quorin_header_files)
unset(_quorin_header_names)

install(EXPORT QuorinXDETargets
  NAMESPACE QuorinXDE::
  DESTINATION ${QUORINXDE_INSTALL_CMAKEDIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorinXDEConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cmake/QuorinXDEConfig.cmake
  INSTALL_DESTINATION ${QUORINXDE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/QuorinXDEConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/cmake/QuorinXDEConfig.cmake
  ${PROJECT_BINARY_DIR}/cmake/QuorinXDEConfigVersion.cmake
  DESTINATION ${QUORINXDE_INSTALL_CMAKEDIR})
