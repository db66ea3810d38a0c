// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_HShape_HeaderFile
#define BaseXDE_HShape_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <Standard_Transient.hxx>
#include <Standard_Type.hxx>
#include <TDF_Label.hxx>

namespace quorin {
namespace internal {

class BaseXDE_HShapeFactory;

//! A label of an XCAF document together with the role it plays in the assembly structure;
//! the dynamic type tells the role. Created by BaseXDE_HShapeFactory.
//! The object does not keep the document alive.
class QuorinXDE_EXPORT BaseXDE_HShape : public Standard_Transient
{
  DEFINE_STANDARD_RTTIEXT (BaseXDE_HShape, Standard_Transient)
public:
  virtual ~BaseXDE_HShape();

  //! The label the object describes.
  const TDF_Label& Label() const { return myLabel; }

protected:
  explicit BaseXDE_HShape (const TDF_Label& theLabel) : myLabel (theLabel) {}

private:
  TDF_Label myLabel;
};

//! A label that is neither an assembly nor a reference: a part, or any other label.
class QuorinXDE_EXPORT BaseXDE_HPart : public BaseXDE_HShape
{
  DEFINE_STANDARD_RTTIEXT (BaseXDE_HPart, BaseXDE_HShape)
public:
  virtual ~BaseXDE_HPart();

private:
  friend class BaseXDE_HShapeFactory;
  explicit BaseXDE_HPart (const TDF_Label& theLabel) : BaseXDE_HShape (theLabel) {}
};

//! An assembly label: a shape made of components.
class QuorinXDE_EXPORT BaseXDE_HAssembly : public BaseXDE_HShape
{
  DEFINE_STANDARD_RTTIEXT (BaseXDE_HAssembly, BaseXDE_HShape)
public:
  virtual ~BaseXDE_HAssembly();

private:
  friend class BaseXDE_HShapeFactory;
  explicit BaseXDE_HAssembly (const TDF_Label& theLabel) : BaseXDE_HShape (theLabel) {}
};

//! A reference label: an instance of another shape, placed by a location.
class QuorinXDE_EXPORT BaseXDE_HInstance : public BaseXDE_HShape
{
  DEFINE_STANDARD_RTTIEXT (BaseXDE_HInstance, BaseXDE_HShape)
public:
  virtual ~BaseXDE_HInstance();

private:
  friend class BaseXDE_HShapeFactory;
  explicit BaseXDE_HInstance (const TDF_Label& theLabel) : BaseXDE_HShape (theLabel) {}
};

//! Classifies labels into the handle classes above.
class BaseXDE_HShapeFactory
{
public:
  //! Makes the handle object that fits the label: an assembly, else a reference (instance),
  //! else a part; the last also for labels that hold no shape.
  //! @param[in] theLabel  the label
  //! @return the new object; never null
  QuorinXDE_EXPORT static opencascade::handle<BaseXDE_HShape> New (const TDF_Label& theLabel);

  BaseXDE_HShapeFactory() = delete;
};

} // namespace internal
} // namespace quorin

#endif
