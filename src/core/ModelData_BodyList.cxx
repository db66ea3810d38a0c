// Copyright (c) QuorinXDE developers.

#include <ModelData_BodyList.hxx>

#include <impl/ModelData_ObjectImpl.hxx>

namespace quorin {

using internal::ImplOf;
using internal::ModelData_BRepRepresentationImpl;

ModelData_BodyList::ModelData_BodyList (const internal::Base_Handle& theRepresentation,
                                        size_t                       theSize,
                                        const TopoDS_Shape&          theShape)
: ModelData_Shape (theShape),
  myRepresentation (theRepresentation),
  mySize (theSize)
{
}

ModelData_Shape ModelData_BodyList::Element (size_t theIndex) const
{
  // Bodies are only ever appended, so the first mySize of them are the list's.
  if (theIndex >= mySize)
  {
    return ModelData_Shape();
  }
  return ImplOf<ModelData_BRepRepresentationImpl> (myRepresentation)->myBodies[theIndex];
}

} // namespace quorin
