// Copyright (c) QuorinXDE developers.

// Writes a model of one assembly holding an instance of a part into a new XCAF document,
// reads the document back into a second model and prints what that model holds. The part's
// body is a vertex, so that nothing beyond the toolkits the package carries is needed.

#include <BaseXDE_DocModelImpl.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_Converter.hxx>

#include <BRep_Builder.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <iostream>

namespace {

//! Counts the parts of a model walk and the bodies of their B-rep representations.
class PartCounter : public quorin::ModelData_Model::VoidElementVisitor
{
public:
  void operator() (const quorin::ModelData_Part& thePart) override
  {
    ++myNbParts;
    const quorin::ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    if (!aRep.IsNull())
    {
      myNbBodies += aRep.Get().Size();
    }
  }

  size_t NbParts() const { return myNbParts; }
  size_t NbBodies() const { return myNbBodies; }

private:
  size_t myNbParts = 0;
  size_t myNbBodies = 0;
};

quorin::ModelData_Model MakeModel()
{
  const BRep_Builder aBuilder;
  TopoDS_Vertex      aVertex;
  aBuilder.MakeVertex (aVertex, gp_Pnt (1.0, 2.0, 3.0), 1.0e-7);

  const quorin::ModelData_Part aPart (quorin::ModelData_BRepRepresentation (aVertex), "point");
  quorin::ModelData_Assembly   anAssembly ("assembly");
  anAssembly.AddInstance (quorin::ModelData_Instance (aPart, "point-1"));

  quorin::ModelData_Model aModel ("consumer");
  aModel.AddRoot (anAssembly);
  return aModel;
}

} // namespace

int main()
{
  const quorin::ModelData_Model aSource = MakeModel();

  quorin::internal::BaseXDE_DocModelImpl aHolder;
  if (!quorin::ModelXDE_Converter::Convert (aSource, aHolder.Document()))
  {
    std::cerr << "consumer: writing the model into the document failed\n";
    return 1;
  }

  quorin::ModelData_Model aRead;
  if (!quorin::ModelXDE_Converter::Convert (aHolder.Document(), aRead))
  {
    std::cerr << "consumer: reading the document into a model failed\n";
    return 1;
  }

  PartCounter aCounter;
  aRead.Accept (aCounter);
  std::cout << "roots=" << aRead.NumberOfRoots() << " parts=" << aCounter.NbParts()
            << " bodies=" << aCounter.NbBodies() << "\n";
  return 0;
}
