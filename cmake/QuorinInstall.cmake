# Installation of the libraries, headers, program and CMake package.

include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/QuorinPublicHeaders.cmake)

set(QUORINXDE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuorinXDE)
set(QUORINXDE_INSTALL_HEADERDIR ${CMAKE_INSTALL_INCLUDEDIR}/quorinxde)

# QuorinXDE finds QuorinCore beside itself wherever the prefix is moved to; Open CASCADE and
# oneTBB are found where the system keeps them.
set_target_properties(QuorinXDE PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS QuorinXDE QuorinCore EXPORT QuorinXDETargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The core's impl/ headers are included by its sources only.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${QUORINXDE_INSTALL_HEADERDIR}
  FILES_MATCHING PATTERN "*.hxx")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/core/ DESTINATION ${QUORINXDE_INSTALL_HEADERDIR}
  FILES_MATCHING PATTERN "*.hxx"
  PATTERN "impl" EXCLUDE)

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
