// Copyright (c) QuorinXDE developers.

#include <ModelXDE_DocumentVisitorWithConverter.hxx>

#include <impl/BaseXDE_LabelTable.hxx>

#include <ModelData_Instance.hxx>

namespace quorin {
namespace internal {

class ModelXDE_DocumentVisitorWithConverter::Targets : public BaseXDE_LabelTable<opencascade::handle<ModelData_ElementTarget>>
{
};

ModelXDE_DocumentVisitorWithConverter::ModelXDE_DocumentVisitorWithConverter (ModelXDE_DocumentConverter& theConverter)
: myTargets (std::make_unique<Targets>()),
  myConverter (theConverter)
{
}

ModelXDE_DocumentVisitorWithConverter::~ModelXDE_DocumentVisitorWithConverter() = default;

template <typename Record>
opencascade::handle<ModelData_ElementTarget> ModelXDE_DocumentVisitorWithConverter::Target (const Record& theRecord,
                                                                                            bool&         theIsNew)
{
  // One lookup per meeting: the slot of a label met for the first time is filled in place.
  // Mapping does not add to the table, so the slot stays where it is.
  const auto aSlot = myTargets->TryEmplace (theRecord.myLabel);
  theIsNew         = aSlot.second;
  if (theIsNew)
  {
    *aSlot.first = myConverter.Map (theRecord);
  }
  return *aSlot.first;
}

template <typename Record>
bool ModelXDE_DocumentVisitorWithConverter::Enter (const TDF_Label& theLabel)
{
  const Record                                       aRecord {theLabel};
  bool                                               isNew   = false;
  const opencascade::handle<ModelData_ElementTarget> aTarget = Target (aRecord, isNew);
  myConverter.VisitEnter (aRecord, aTarget, isNew);
  return isNew;
}

void ModelXDE_DocumentVisitorWithConverter::VisitPart (const TDF_Label& theLabel)
{
  const ModelXDE_DocumentConverterHelper::Part       aPart {theLabel};
  bool                                               isNew   = false;
  const opencascade::handle<ModelData_ElementTarget> aTarget = Target (aPart, isNew);
  myConverter (aPart, aTarget, isNew);
}

bool ModelXDE_DocumentVisitorWithConverter::VisitEnterAssembly (const TDF_Label& theLabel)
{
  return Enter<ModelXDE_DocumentConverterHelper::Assembly> (theLabel);
}

void ModelXDE_DocumentVisitorWithConverter::VisitLeaveAssembly (const TDF_Label& theLabel)
{
  myConverter.VisitLeave (ModelXDE_DocumentConverterHelper::Assembly {theLabel}, opencascade::handle<ModelData_ElementTarget>());
}

bool ModelXDE_DocumentVisitorWithConverter::VisitEnterComponent (const TDF_Label&)
{
  return true;
}

void ModelXDE_DocumentVisitorWithConverter::VisitLeaveComponent (const TDF_Label&) {}

bool ModelXDE_DocumentVisitorWithConverter::VisitEnterInstance (const TDF_Label& theLabel)
{
  return Enter<ModelXDE_DocumentConverterHelper::Instance> (theLabel);
}

void ModelXDE_DocumentVisitorWithConverter::VisitLeaveInstance (const TDF_Label& theLabel)
{
  myConverter.VisitLeave (ModelXDE_DocumentConverterHelper::Instance {theLabel}, opencascade::handle<ModelData_ElementTarget>());
}

size_t ModelXDE_DocumentVisitorWithConverter::ConvertStyledOccurrences()
{
  class TargetLookUp : public ModelXDE_DocumentConverter::InstanceLookUp
  {
  public:
    explicit TargetLookUp (BaseXDE_LabelTable<opencascade::handle<ModelData_ElementTarget>>& theTargets) : myTargets (theTargets)
    {
    }

    ModelData_Instance Instance (const TDF_Label& theComponent) const override
    {
      const opencascade::handle<ModelData_ElementTarget>* aTarget = myTargets.Find (theComponent);
      return aTarget != nullptr && !aTarget->IsNull() ? ModelData_Instance::DownCast ((*aTarget)->Element())
                                                      : ModelData_Instance();
    }

  private:
    BaseXDE_LabelTable<opencascade::handle<ModelData_ElementTarget>>& myTargets;
  };
  return myConverter.ConvertStyledOccurrences (TargetLookUp (*myTargets));
}

} // namespace internal
} // namespace quorin
