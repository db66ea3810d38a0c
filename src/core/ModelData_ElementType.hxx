// Copyright (c) QuorinXDE developers.

#ifndef ModelData_ElementType_HeaderFile
#define ModelData_ElementType_HeaderFile

namespace quorin {

//! The kind of a scene graph element; ModelData_ET_None for a null element.
enum ModelData_ElementType
{
  ModelData_ET_Part,
  ModelData_ET_Assembly,
  ModelData_ET_Instance,
  ModelData_ET_None
};

} // namespace quorin

#endif
