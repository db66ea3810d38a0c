// Copyright (c) QuorinXDE developers.

#ifndef ModelData_Assembly_HeaderFile
#define ModelData_Assembly_HeaderFile

#include <ModelData_Instance.hxx>
#include <ModelData_SceneGraphElement.hxx>

#include <cstddef>

namespace quorin {

//! An inner node of the scene graph: an ordered list of instances of parts and
//! sub-assemblies.
class QuorinCore_EXPORT ModelData_Assembly : public ModelData_SceneGraphElement
{
public:
  //! A null assembly.
  ModelData_Assembly() = default;

  //! A new assembly without a name or instances.
  ModelData_Assembly (InitializedTag);

  //! A new assembly without instances.
  explicit ModelData_Assembly (const Base_UTF16String& theName);

  //! Appends the instance (shared, not copied).
  //! @return false, changing nothing, for a null instance or a null assembly
  bool AddInstance (const ModelData_Instance& theInstance);

  size_t NumberOfInstances() const;

  //! The instance at the 0-based index; null when out of range.
  ModelData_Instance Instance (size_t theIndex) const;

  //! The element as an assembly; null when it is not one.
  static ModelData_Assembly DownCast (const ModelData_SceneGraphElement& theElement);

  //! Goes over the instances in order.
  class QuorinCore_EXPORT InstanceIterator
  {
  public:
    explicit InstanceIterator (const ModelData_Assembly& theAssembly);

    bool HasNext() const;

    //! The next instance; null when there is none left.
    ModelData_Instance Next();

  private:
    internal::Base_Handle myAssembly;
    size_t                myIndex;
  };

private:
  explicit ModelData_Assembly (const internal::Base_Handle& theImpl) : ModelData_SceneGraphElement (theImpl) {}
};

} // namespace quorin

#endif
