# The headers a user of the installed libraries includes, by name: nothing else is installed.
# Every other header of the libraries lives in an impl/ folder beside its sources.

# QuorinCore: the scene-graph model and what its headers need.
set(QUORINCORE_PUBLIC_HEADERS
  src/core/Base_Allocation.hxx
  src/core/Base_Allocator.hxx
  src/core/Base_Handle.hxx
  src/core/Base_LargeStack.hxx
  src/core/Base_Macro.hxx
  src/core/Base_SharedObject.hxx
  src/core/Base_UTF16String.hxx
  src/core/ModelAlgo_BRepMesher.hxx
  src/core/ModelAlgo_BRepMesherParameters.hxx
  src/core/ModelData_Appearance.hxx
  src/core/ModelData_Assembly.hxx
  src/core/ModelData_BRepRepresentation.hxx
  src/core/ModelData_BaseObject.hxx
  src/core/ModelData_BaseXYZ.hxx
  src/core/ModelData_BodyList.hxx
  src/core/ModelData_Color.hxx
  src/core/ModelData_ElementTarget.hxx
  src/core/ModelData_ElementType.hxx
  src/core/ModelData_Instance.hxx
  src/core/ModelData_Layer.hxx
  src/core/ModelData_Model.hxx
  src/core/ModelData_Part.hxx
  src/core/ModelData_SceneGraphElement.hxx
  src/core/ModelData_Shape.hxx
  src/core/ModelData_StyledOccurrence.hxx
  src/core/ModelData_Transformation.hxx
  src/core/ModelData_XYZ.hxx
  src/core/QuorinHash.hxx
)

# QuorinXDE: the document holder with the attribute query and its maps, the walk of a
# document and its converting visitor, the converter and its parameters, normalisations and
# comparison.
set(QUORINXDE_PUBLIC_HEADERS
  include/BaseXDE_DocModelImpl.hxx
  include/BaseXDE_DocumentVisitorApplier.hxx
  include/BaseXDE_HShape.hxx
  include/BaseXDE_Helper.hxx
  include/BaseXDE_ShapeMaps.hxx
  include/ModelXDE_ConversionParameters.hxx
  include/ModelXDE_Converter.hxx
  include/ModelXDE_DocumentConverter.hxx
  include/ModelXDE_DocumentVisitorWithConverter.hxx
  include/ModelXDE_ModelComparison.hxx
  include/ModelXDE_Normalisation.hxx
  include/QuorinXDE_Macro.hxx
)

# QuorinExchange: every header at the top of src/exchange is public, its private ones are in
# src/exchange/impl, so a new public header there needs no edit here.
file(GLOB QUORINEXCHANGE_PUBLIC_HEADERS RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/exchange/*.hxx)
list(SORT QUORINEXCHANGE_PUBLIC_HEADERS)

set(QUORIN_PUBLIC_HEADERS
  ${QUORINCORE_PUBLIC_HEADERS} ${QUORINXDE_PUBLIC_HEADERS} ${QUORINEXCHANGE_PUBLIC_HEADERS})
