// Copyright (c) QuorinXDE developers.

#include <ModelData_BaseObject.hxx>

#include <impl/ModelData_ObjectImpl.hxx>

namespace quorin {

using internal::ImplOf;
using internal::ModelData_BaseObjectImpl;

Base_UTF16String ModelData_BaseObject::Name() const
{
  const ModelData_BaseObjectImpl* anImpl = ImplOf<ModelData_BaseObjectImpl> (myImpl);
  return anImpl != nullptr ? anImpl->myName : Base_UTF16String();
}

void ModelData_BaseObject::SetName (const Base_UTF16String& theName)
{
  if (ModelData_BaseObjectImpl* anImpl = ImplOf<ModelData_BaseObjectImpl> (myImpl))
  {
    anImpl->myName = theName;
  }
}

} // namespace quorin
