# The Open CASCADE toolkits the project links, one variable per capability: the only place
# that names them, so that a release which renames or splits a toolkit is followed here alone.
#
# Included by the root CMakeLists.txt after find_package(OpenCASCADE). deps/static-occt.sh runs
# it as a script to learn which toolkits the program quorinxde-run links:
#   cmake -DOpenCASCADE_VERSION=7.6.3 -DQUORIN_PRINT_PROGRAM_TOOLKITS=ON -P cmake/QuorinToolkits.cmake

if(NOT OpenCASCADE_VERSION)
  message(FATAL_ERROR "QuorinToolkits.cmake needs OpenCASCADE_VERSION")
endif()

set(QUORIN_OCCT_FOUNDATION TKernel TKMath)
set(QUORIN_OCCT_BREP       TKBRep)
# Curves and surfaces (Geom); plane curves and the tools and algorithms on geometry.
set(QUORIN_OCCT_GEOMETRY   TKG3d)
set(QUORIN_OCCT_GEOMETRY_TOOLS TKG2d TKGeomBase TKGeomAlgo)
# Building shapes: the test fixtures, the fuzzer and the sample generator.
set(QUORIN_OCCT_MODELING   TKPrim TKTopAlgo)
set(QUORIN_OCCT_MESHING    TKMesh)
set(QUORIN_OCCT_OCAF       TKCDF TKLCAF)
set(QUORIN_OCCT_CAF        TKCAF)
set(QUORIN_OCCT_XCAF       TKXCAF)
# The styles of shapes as XCAFPrs resolves them.
set(QUORIN_OCCT_XCAF_STYLE TKVCAF TKService)
set(QUORIN_OCCT_BIN_OCAF   TKBin)
set(QUORIN_OCCT_BIN_XCAF   TKBinXCAF)
set(QUORIN_OCCT_XML_XCAF   TKXmlXCAF)
# The translation session that the STEP and IGES readers share.
set(QUORIN_OCCT_XSBASE     TKXSBase)

# Open CASCADE 7.8 merged the data-exchange toolkits under new names and moved the glTF, OBJ
# and STL readers and writers out of TKRWMesh and TKSTL into toolkits of their own.
if(OpenCASCADE_VERSION VERSION_GREATER_EQUAL 7.8)
  set(QUORIN_OCCT_STEP TKDESTEP)
  set(QUORIN_OCCT_IGES TKDEIGES)
  set(QUORIN_OCCT_STL  TKDESTL)
  set(QUORIN_OCCT_GLTF TKRWMesh TKDEGLTF)
  set(QUORIN_OCCT_OBJ  TKRWMesh TKDEOBJ)
else()
  set(QUORIN_OCCT_STEP TKXDESTEP)
  set(QUORIN_OCCT_IGES TKXDEIGES)
  set(QUORIN_OCCT_STL  TKSTL)
  set(QUORIN_OCCT_GLTF TKRWMesh)
  set(QUORIN_OCCT_OBJ  TKRWMesh)
endif()

# What the libraries of quorinxde-run link, and the mesh formats it may write: the roots of
# the static archives that deps/static-occt.sh builds, which QuorinStaticOCCT.cmake checks.
set(QUORIN_OCCT_PROGRAM
  ${QUORIN_OCCT_FOUNDATION} ${QUORIN_OCCT_BREP} ${QUORIN_OCCT_GEOMETRY} ${QUORIN_OCCT_MESHING} ${QUORIN_OCCT_OCAF}
  ${QUORIN_OCCT_CAF} ${QUORIN_OCCT_XCAF} ${QUORIN_OCCT_XCAF_STYLE} ${QUORIN_OCCT_BIN_XCAF}
  ${QUORIN_OCCT_XML_XCAF} ${QUORIN_OCCT_STEP} ${QUORIN_OCCT_IGES} ${QUORIN_OCCT_STL}
  ${QUORIN_OCCT_GLTF} ${QUORIN_OCCT_OBJ})
list(REMOVE_DUPLICATES QUORIN_OCCT_PROGRAM)

if(CMAKE_SCRIPT_MODE_FILE AND QUORIN_PRINT_PROGRAM_TOOLKITS)
  list(JOIN QUORIN_OCCT_PROGRAM " " _quorin_toolkits)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${_quorin_toolkits}")
endif()
