// Copyright (c) QuorinXDE developers.

#include <BaseXDE_HShape.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>

#include <XCAFDoc_ShapeTool.hxx>

namespace quorin {
namespace internal {

IMPLEMENT_STANDARD_RTTIEXT (BaseXDE_HShape, Standard_Transient)
IMPLEMENT_STANDARD_RTTIEXT (BaseXDE_HPart, BaseXDE_HShape)
IMPLEMENT_STANDARD_RTTIEXT (BaseXDE_HAssembly, BaseXDE_HShape)
IMPLEMENT_STANDARD_RTTIEXT (BaseXDE_HInstance, BaseXDE_HShape)

BaseXDE_HShape::~BaseXDE_HShape()       = default;
BaseXDE_HPart::~BaseXDE_HPart()         = default;
BaseXDE_HAssembly::~BaseXDE_HAssembly() = default;
BaseXDE_HInstance::~BaseXDE_HInstance() = default;

opencascade::handle<BaseXDE_HShape> BaseXDE_HShapeFactory::New (const TDF_Label& theLabel)
{
  if (BaseXDE_LabelQuery::IsAssembly (theLabel))
  {
    return new BaseXDE_HAssembly (theLabel);
  }
  if (BaseXDE_LabelQuery::IsReference (theLabel))
  {
    return new BaseXDE_HInstance (theLabel);
  }
  return new BaseXDE_HPart (theLabel);
}

} // namespace internal
} // namespace quorin
